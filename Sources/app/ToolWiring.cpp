#include "app/ToolWiring.h"

#include "app/PaletteItems.h"
#include "desktop/PointerFX.h"
#include "desktop/TextActions.h"
#include "platform/files/Defaults.h"
#include "platform/x11/WindowActivation.h"
#include "quicktools/search/Engines.h"
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "tools/SongID.h"

namespace ToolWiring {

void install() {
    SongID::Shortcuts shortcuts;
    shortcuts.list = [](std::function<void(const QStringList&)> done) {
        ShortcutsRunner::shared().load([done] { done(ShortcutsRunner::shared().names()); });
    };
    shortcuts.run = [](const QString& name, int timeoutMs, std::function<void(const ShortcutScripts::Output&)> done) {
        ShortcutsRunner::shared().runForOutput(name, timeoutMs, std::move(done));
    };
    SongID::install(std::move(shortcuts));

    TextActions::install({[](const QString& text) { Engines::shared().search(text); }});

    // The battery monitor mirrors Low Power Mode into this setting both ways.
    PointerFX::shared().install({[] { return Defaults::shared().boolValue("battery.lowPowerMode"); }});

    PaletteItems::install();
    // Panels that take the keyboard carry the time of the press that opened them.
    WindowActivation::watch();
}

} // namespace ToolWiring
