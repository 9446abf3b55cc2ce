#include "platform/x11/HapticPerformer.h"

namespace {
NullHapticPerformer g_null;
HapticPerformer* g_current = nullptr;
} // namespace

HapticPerformer& HapticPerformer::current() { return g_current ? *g_current : g_null; }

void HapticPerformer::install(HapticPerformer* performer) { g_current = performer; }
