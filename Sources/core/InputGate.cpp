/*
 * Checks whether input control is available before a key is posted, and tells the user what is
 * missing when it is not. A failed check closes the panel and flashes a HUD whose click runs
 * fixAccessibility(), which opens the matching dialog. The probe's gap value drives both texts, so
 * the HUD and the dialog name the same kind of problem.
 */
#include "core/InputGate.h"

#include "core/Alerts.h"
#include "core/NotchModel.h"
#include "platform/base/PermissionProbe.h"
#include "platform/x11/SyntheticKeys.h"

#include <QGuiApplication>

namespace InputGate {

using Gap = PermissionProbe::InputGap;

namespace {
// Set by a failed gate and never cleared, so it holds for the rest of the run.
bool g_asked = false;
} // namespace

QString hudText(Gap gap) {
    switch (gap) {
    case Gap::NotX11: return QStringLiteral("Needs an X11 session — click for details");
    case Gap::NoXTest: return QStringLiteral("X server lacks XTEST — click for details");
    case Gap::NoXInput2: return QStringLiteral("X server lacks XInput 2 — click for details");
    // Listed instead of a default case, so a compiler with switch warnings can point out a gap
    // value that has no text yet.
    case Gap::None: break;
    }
    return {};
}

// Nothing in this run can bring the missing piece back, so the dialog has nothing to reset, open or
// watch for.
Explanation explain(Gap gap, const QString& platform) {
    // Completes the last sentence of each explanation, which is why those texts end in a comma and
    // a space.
    const QString again = QStringLiteral("then start Lumbra again.");
    switch (gap) {
    case Gap::NotX11: {
        const QString title = QStringLiteral("Lumbra needs an X11 session");
        // Matches by prefix because Qt has more than one Wayland platform name, such as
        // "wayland-egl".
        if (platform.startsWith(QLatin1String("wayland")))
            return {title, QStringLiteral("This is a Wayland session (Qt platform \"%1\"). Wayland lets no "
                                          "program post keys to other programs or watch the keyboard and pointer, "
                                          "so pasting a clip and the other features that do this can't work "
                                          "here.\n\nTo use them, log out, choose an X11 (Xorg) session at the "
                                          "login screen, ")
                                   .arg(platform) +
                               again};
        // Reached for any other platform name, "offscreen" for instance; the name is quoted so the
        // user can see what Qt runs on.
        return {title, QStringLiteral("Lumbra isn't running on an X11 display (Qt platform \"%1\"). Posting "
                                      "keys to other programs and watching the keyboard and pointer need X11, so "
                                      "pasting a clip and the other features that do this can't work here.\n\n"
                                      "To use them, log in to an X11 (Xorg) session, ")
                               .arg(platform) +
                           again};
    }
    case Gap::NoXTest:
        return {QStringLiteral("The X server has no XTEST"),
                QStringLiteral("This X server runs without the XTEST extension, which Lumbra needs to post "
                               "keys to other programs, for example to paste a clip. Xorg has it unless it was "
                               "turned off, by \"-extension XTEST\" on the server's command line or in the "
                               "\"Extensions\" section of xorg.conf.\n\nTurn XTEST back on and restart the X "
                               "server, ") +
                    again};
    case Gap::NoXInput2:
        return {QStringLiteral("The X server has no XInput 2"),
                QStringLiteral("This X server runs without version 2 of the X Input extension, which Lumbra "
                               "needs to watch the keyboard and pointer. Every current Xorg has it.\n\nUse an "
                               "X server with XInput 2, ") +
                    again};
    case Gap::None: break;
    }
    return {};
}

bool askedForAccessibility() { return g_asked; }

bool requireAccessibility() {
    const Gap gap = PermissionProbe::inputControlGap();
    if (gap == Gap::None) return true;
    NotchModel& model = NotchModel::shared();
    // The panel closes before the flash because HUD messages appear on the closed pill.
    model.close();
    HUD hud = HUD::message("hand.raised.fill", hudText(gap), Qt::white);
    // The action captures nothing: fixAccessibility() probes again at the click, so the dialog
    // describes the state at that moment rather than at the failed gate.
    hud.action = [] { fixAccessibility(); };
    model.flash(hud, 6);
    // There is no system prompt to show once; the flag still records that we asked.
    g_asked = true;
    return false;
}

void post(quint16 keyCode, quint32 flags) {
    // The gate is asked on every press. When it fails, the key is dropped, not queued, and the
    // user has to repeat the action.
    if (!requireAccessibility()) return;
    SyntheticKeys::post(keyCode, flags);
}

void fixAccessibility() {
    const Gap gap = PermissionProbe::inputControlGap();
    // With nothing missing there is nothing to explain.
    if (gap == Gap::None) return;
    const Explanation e = explain(gap, QGuiApplication::platformName());
    // With a single button there is just one answer, so the result is ignored.
    Alerts::info(e.title, e.text, {QStringLiteral("OK")});
}

} // namespace InputGate
