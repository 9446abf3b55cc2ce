/*
 * Reads the setting on each call and asks the callback when it is on; an empty callback counts as
 * no focus mode.
 */
#include "desktop/Popups.h"

#include "platform/files/Defaults.h"

namespace Popups {

namespace {
std::function<bool()>& focusActive() {
    static std::function<bool()> active;
    return active;
}
} // namespace

bool quiet() {
    if (!Defaults::shared().boolValue(QStringLiteral("hud.quietDuringFocus"))) return false;
    const auto& active = focusActive();
    return active && active();
}

void setFocusActive(std::function<bool()> active) { focusActive() = std::move(active); }

} // namespace Popups
