#include "core/InputGate.h"

#include "core/Alerts.h"
#include "core/NotchModel.h"
#include "core/PermissionKind.h"
#include "platform/Clock.h"
#include "platform/PermissionProbe.h"
#include "platform/SyntheticKeys.h"

#include <QCoreApplication>

namespace InputGate {

namespace {
bool g_asked = false;

bool trusted() { return PermissionProbe::inputControlAvailable(); }

// There is no per-program Accessibility entry to reset on Linux, so a reset is never confirmed and
// the dialog goes on to the manual steps.
bool resetAccessibilityEntry() { return false; }

void waitForAccessibility(int tries) {
    if (tries < 1) return;
    if (trusted()) {
        NotchModel::shared().flash(
            HUD::message("checkmark.circle.fill", "Accessibility is on", NamedColors::color(NamedColor::Green)), 2);
        return;
    }
    Clock::current().after(1, QCoreApplication::instance(), [tries] { waitForAccessibility(tries - 1); });
}

void openAndWatch() {
    PermissionKinds::openSettings(PermissionKind::accessibility);
    waitForAccessibility(120);
}
} // namespace

bool askedForAccessibility() { return g_asked; }

bool requireAccessibility() {
    if (trusted()) return true;
    NotchModel& model = NotchModel::shared();
    model.close();
    HUD hud = HUD::message("hand.raised.fill", "Needs Accessibility — click to turn it on", Qt::white);
    hud.action = [] { fixAccessibility(); };
    model.flash(hud, 6);
    // The system prompt of the original has no counterpart; the flag still records that we asked.
    if (!g_asked) g_asked = true;
    return false;
}

void post(quint16 keyCode, quint32 flags) {
    if (!requireAccessibility()) return;
    SyntheticKeys::post(keyCode, flags);
}

void fixAccessibility() {
    const int answer = Alerts::info(
        "Turn on Accessibility for Lumbra",
        "If Lumbra is already on in the Accessibility list, that entry belongs to an earlier build and macOS no "
        "longer applies it.\n\nReset and Ask Again clears Lumbra's entry and asks again: then turn Lumbra on in the "
        "list that opens.",
        {"Reset and Ask Again", "Open Settings", "Cancel"});
    if (answer == 1001) {
        openAndWatch();
    } else if (answer == 1000) {
        const bool confirmed = resetAccessibilityEntry();
        g_asked = false;
        if (!confirmed)
            Alerts::info("Remove the old Lumbra entry",
                          "macOS didn't let Lumbra clear its old entry. In the list that opens:\n\n"
                          "1. Select Lumbra and click −, then enter your Mac password.\n"
                          "2. Click +, choose Lumbra in your Applications folder, and turn it on.",
                          {"Open Settings"});
        openAndWatch();
    }
}

} // namespace InputGate
