// The sound theme's module: libcanberra behind SoundsTable. Built as a shared library of its own.
#include "platform/audio/SoundsModule.h"
#include "platform/base/EngineModule.h"

#include <canberra.h>

namespace {

// Runs only on the one sound thread, so the context needs no lock.
void play(const char* eventId) {
    static ca_context* context = nullptr;
    if (!context) {
        if (ca_context_create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Lumbra", CA_PROP_CANBERRA_XDG_THEME_NAME,
                                "freedesktop", nullptr);
        // No sound server now: silence, and a fresh try with the next sound.
        if (ca_context_open(context) != CA_SUCCESS) {
            ca_context_destroy(context);
            context = nullptr;
            return;
        }
    }
    ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId, nullptr);
}

const SoundsTable kTable{&play};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == SoundsTable::kVersion ? &kTable : nullptr; }
