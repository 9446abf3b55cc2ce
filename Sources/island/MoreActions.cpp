/*
 * Builds the button's menu afresh at each click from the overflow buttons, the switches and the
 * current state of the tools. The entries carry callbacks that reach the shared services
 * themselves, so they hold no pointer to the button.
 */
#include "island/MoreActions.h"

#include "core/NotchModel.h"
#include "island/Capture.h"
#include "media/AudioControls.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsWindow.h"
#include "timer/Countdown.h"
#include "tools/ColorPicker.h"

MoreActions::MoreActions(QWidget* parent)
    : HeaderButton("ellipsis", false, Qt::white, "More Actions", {}, false, {}, parent) {
    setLabelRule(Label::AllButtonsOnly);
    setTapsOnClick(false);
    setAction([this] { HeaderMenu::exec(entries(m_overflow), this); });
}

QList<HeaderMenuEntry> MoreActions::entries(const QList<PillButton>& overflow) {
    using E = HeaderMenuEntry;
    const Defaults& d = Defaults::shared();
    QList<E> out;
    for (PillButton p : overflow)
        out << E::item(PillButtons::title(p), PillButtons::icon(p), [p] { PillButtons::run(p); });
    if (!overflow.isEmpty()) out << E::divider();

    const Countdown& t = Countdown::shared();
    if (d.boolValue("btn.pomodoro")) {
        // A plain timer does not count as a phase: while one runs the entry still offers to start
        // a Pomodoro.
        const bool phase = t.running() && t.mode() != Countdown::Mode::Timer;
        out << E::item(phase ? "Open Focus Session" : "Start Pomodoro", "brain.head.profile", [] {
            // Asked again when the entry is chosen, because a phase may start or end while the
            // menu is open. The action follows the state at that moment, even if the title was
            // made for another.
            Countdown& c = Countdown::shared();
            if (c.running() && c.mode() != Countdown::Mode::Timer)
                NotchModel::shared().select(Tab::Timer);
            else
                c.startPomodoro();
        });
    }
    if (d.boolValue("btn.stopwatch"))
        out << E::item(t.stopwatchStart() ? "Stop Stopwatch" : "Start Stopwatch", "stopwatch",
                       [] { Countdown::shared().toggleStopwatch(); });
    if (d.boolValue("btn.screenshot"))
        out << E::item("Screenshot to Shelf", "camera.viewfinder", [] { Capture::screenshot(); });
    if (d.boolValue("btn.record")) out << E::item("Record Screen", "record.circle", [] { Capture::record(); });
    if (d.boolValue("btn.colorPicker")) out << E::item("Pick a Color", "eyedropper", [] { ColorPicker::pick(); });
    if (d.boolValue("btn.micMute")) {
        // Title and icon name what a click will do, so they are the opposite of the state read
        // here.
        const bool muted = AudioControls::shared().micMuted();
        out << E::item(muted ? "Unmute Microphone" : "Mute Microphone", muted ? "mic.fill" : "mic.slash.fill",
                       [] { AudioControls::shared().toggleMic(); });
    }
    out << E::divider();
    out << E::item("Settings…", "gearshape", [] { SettingsWindow::show(std::nullopt); });
    return out;
}
