/*
 * Builds the command palette's list from a State snapshot of the shared models, the Focus modes,
 * and Hooks holding the actions. install() gives the palette the function items(), and each call
 * of it takes a new snapshot through current() and runs build(). Titles are therefore fixed for
 * one list, while the live actions look at the models when they run. The actions go through the
 * hooks passed to build(), so another set can stand in for live().
 */
#include "app/PaletteItems.h"

#include "core/Motion.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "desktop/LauncherWheel.h"
#include "island/Capture.h"
#include "island/Header.h"
#include "island/KeyboardCleaner.h"
#include "island/PillButton.h"
#include "lockscreen/FaceUnlock.h"
#include "media/AudioControls.h"
#include "monitors/Caffeine.h"
#include "platform/apps/AppIndex.h"
#include "platform/files/Defaults.h"
#include "platform/x11/DisplayPower.h"
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "settings/SettingsData.h"
#include "settings/SettingsWindow.h"
#include "timer/Countdown.h"
#include "tools/CameraGuard.h"
#include "tools/ColorPicker.h"
#include "tools/Dictation.h"
#include "tools/Markup.h"
#include "tools/PinnedApps.h"
#include "tools/QRScan.h"
#include "tools/SongID.h"
#include "trackers/FocusModes.h"

#include <QCoreApplication>
#include <QTimer>

namespace PaletteItems {

namespace {

QString pick(bool on, const char* yes, const char* no) { return QString::fromUtf8(on ? yes : no); }

} // namespace

// None of these functions captures anything: they look up the shared objects when called, so one
// Hooks value serves for the whole run.
Hooks Hooks::live() {
    Hooks h;
    h.caffeine = [] { Caffeine::shared().toggle(); };
    h.cleanKeyboard = [] { KeyboardCleaner::start(false); };
    h.cleanScreen = [] { KeyboardCleaner::start(true); };
    h.lockScreen = [] { Header::lockScreen(); };
    // sleepNow() reports failure through its result; only then does the notch show a message.
    h.displayOff = [] {
        if (!DisplayPower::sleepNow())
            NotchModel::shared().flash(
                HUD::message("display", "Can't turn off the display here", NamedColors::color(NamedColor::Orange)), 3);
    };
    h.screenshot = [] { Capture::screenshot(); };
    // The header's own path: the accessibility gate, closing the island, or the stand-in message.
    h.scrollShot = [] { PillButtons::run(PillButton::ScrollShot); };
    // With no last screenshot the choice does nothing.
    h.markUp = [] {
        if (const std::optional<QString> last = Markup::lastScreenshot()) Markup::open(*last);
    };
    h.record = [] { Capture::record(); };
    h.pickColor = [] { ColorPicker::pick(); };
    h.scanQR = [] { QRScan::scan(); };
    h.identifySong = [] { SongID::identify(); };
    h.dictate = [] { Dictation::shared().toggle(); };
    h.pomodoro = [] { Countdown::shared().startPomodoro(); };
    h.timer = [] { Countdown::shared().headerToggle(); };
    h.stopwatch = [] { Countdown::shared().toggleStopwatch(); };
    h.mic = [] { AudioControls::shared().toggleMic(); };
    // Inverts the mute state as it is at the moment of choice, not the one the title was built
    // from.
    h.sound = [] { AudioControls::shared().setMuted(!AudioControls::shared().muted()); };
    h.cameraGuard = [] { CameraGuard::toggleArmed(); };
    h.privacy = [] { PillButtons::run(PillButton::Privacy); };
    h.launcherWheel = [] {
        if (LauncherWheel::panel())
            LauncherWheel::hide();
        else
            LauncherWheel::show();
    };
    h.hideLumbra = [] { Motion::animate([] { NotchModel::shared().toggleHidden(); }); };
    h.settings = [] { SettingsWindow::show(std::nullopt); };
    h.openTab = [](Tab tab) { NotchModel::shared().open(tab, true); };
    h.runShortcut = [](const QString& name) { ShortcutsRunner::shared().run(name); };
    h.openPane = [](const QString& pane) { SettingsWindow::show(pane); };
    // Brought forward when it runs, else started from its entry: the pinned applications' way.
    h.openApp = [](const App& app) { PinnedApps::shared().open(app.id); };
    return h;
}

// An entry without a name is listed under its id, so its row still has a title. The index's order
// is kept.
QList<App> apps(const AppIndex& index) {
    QList<App> out;
    for (const DesktopEntries::Entry& e : index.applications())
        out.append({e.id, e.name.isEmpty() ? e.id : e.name, e.icon});
    return out;
}

// A tab that is off but has no switch place is left out, because its entry would have nothing to
// name or open.
QList<std::pair<Tab, SettingPlace>> offTabs() {
    QList<std::pair<Tab, SettingPlace>> out;
    for (Tab tab : Tabs::allCases())
        if (!Tabs::enabled(tab))
            if (const std::optional<SettingPlace> place = tabSwitchPlace(tab)) out.append({tab, *place});
    return out;
}

State current() {
    State s;
    s.caffeine = Caffeine::shared().active();
    const Countdown& countdown = Countdown::shared();
    s.timerRunning = countdown.running();
    s.timerPaused = countdown.paused();
    s.stopwatchRunning = countdown.stopwatchStart().has_value();
    s.micMuted = AudioControls::shared().micMuted();
    s.muted = AudioControls::shared().muted();
    s.cameraGuard = Defaults::shared().boolValue("cameraGuard");
    s.privacy = FaceUnlock::shared().privacy();
    s.hidden = NotchModel::shared().hidden();
    s.tabs = Tabs::ordered();
    s.offTabs = offTabs();
    s.shortcuts = ShortcutsRunner::shared().names();
    s.apps = apps(AppIndex::shared());
    return s;
}

// The order of the appends is the order of the list. Each entry keeps its own copy of its hook, so
// h may go away after the return. Hooks are not checked for being set here, so a caller has to
// fill in each one that can be chosen.
QList<PaletteItem> build(const State& s, const FocusModes& focus, const Hooks& h) {
    QList<PaletteItem> out;
    const auto add = [&out](QString title, const char* symbol, std::function<void()> run) {
        out.append(PaletteItem(std::move(title), QString::fromUtf8(symbol), std::move(run)));
    };
    add(pick(s.caffeine, "Turn Off Caffeine", "Turn On Caffeine"), "cup.and.saucer.fill", h.caffeine);
    add("Clean Keyboard", "keyboard", h.cleanKeyboard);
    add("Clean Screen", "sparkles", h.cleanScreen);
    add("Lock Screen", "lock.fill", h.lockScreen);
    // The hook is copied into the entry and again into the timer, so the delayed call depends on
    // neither the entry nor h. With qApp as context the call is dropped if the application object
    // is gone first.
    add("Turn Off Display", "display", [off = h.displayOff] {
        // Later, not now: the key still held would wake the display at once.
        QTimer::singleShot(kDisplayOffDelayMs, qApp, off);
    });
    add("Screenshot to Shelf", "camera.viewfinder", h.screenshot);
    add("Scrolling Screenshot", "arrow.up.and.down.square", h.scrollShot);
    add("Mark Up Last Screenshot", "pencil.tip.crop.circle", h.markUp);
    add("Record Screen", "record.circle", h.record);
    add("Pick a Color", "eyedropper", h.pickColor);
    add("Scan QR Code", "qrcode.viewfinder", h.scanQR);
    add("Identify Song", "shazam.logo", h.identifySong);
    add("Dictate", "waveform", h.dictate);
    add("Start Pomodoro", "brain.head.profile", h.pomodoro);
    // Running is tested before paused: with timerRunning false and timerPaused true the title is
    // Resume Timer, with both false Start Timer. All three titles run the same hook.
    add(s.timerRunning  ? QStringLiteral("Pause Timer")
        : s.timerPaused ? QStringLiteral("Resume Timer")
                        : QStringLiteral("Start Timer"),
        "timer", h.timer);
    add(pick(s.stopwatchRunning, "Stop Stopwatch", "Start Stopwatch"), "stopwatch", h.stopwatch);
    add(pick(s.micMuted, "Unmute Microphone", "Mute Microphone"), "mic.slash.fill", h.mic);
    add(pick(s.muted, "Unmute Sound", "Mute Sound"), "speaker.slash.fill", h.sound);
    add(pick(s.cameraGuard, "Disarm Camera Guard", "Arm Camera Guard"), "video.slash.fill", h.cameraGuard);
    add(pick(s.privacy, "Turn Off Privacy Mode", "Turn On Privacy Mode"), "lock.shield", h.privacy);
    add("Launcher Wheel", "circle.grid.3x3.fill", h.launcherWheel);
    add(pick(s.hidden, "Show Lumbra", "Hide Lumbra"), "eye.slash", h.hideLumbra);
    add("Lumbra Settings", "gearshape.fill", h.settings);

    for (Tab tab : s.tabs)
        out.append(PaletteItem("Open " + Tabs::title(tab), Tabs::icon(tab), [open = h.openTab, tab] { open(tab); }));
    // A tab that is off answers with the switch that shows it, and leads there.
    for (const auto& [tab, place] : s.offTabs)
        out.append(PaletteItem("Open " + Tabs::title(tab) + QStringLiteral(" \u2014 turn on ") + place.text,
                               Tabs::icon(tab), [open = h.openPane, pane = place.pane] { open(pane); }));

    // With no active mode this is empty and equals no mode id, so each bound mode reads Turn On.
    // If it holds "work", the mode with that id reads Turn Off; either way the same Shortcut runs.
    const std::optional<QString> active = focus.active();
    for (const FocusModes::Mode& mode : focus.modes()) {
        if (!focus.shortcut(mode)) continue;
        const QString verb = active == mode.id ? QStringLiteral("Turn Off ") : QStringLiteral("Turn On ");
        // The binding may change while the palette is open: what runs is what is bound then.
        out.append(PaletteItem(verb + mode.name, mode.symbol, [&focus, mode, run = h.runShortcut] {
            // mode is a copy, but focus is held by reference, so the FocusModes given to build()
            // must outlive the entries. A mode unbound since then runs nothing.
            if (const std::optional<QString> name = focus.shortcut(mode)) run(*name);
        }));
    }

    for (const QString& name : s.shortcuts)
        out.append(PaletteItem("Run " + name, "square.stack.3d.up.fill", [run = h.runShortcut, name] { run(name); }));

    for (const Pane& pane : panes())
        out.append(PaletteItem(QStringLiteral("Settings \u203A ") + pane.title, pane.icon,
                               [open = h.openPane, id = pane.id] { open(id); }));

    // Only these entries pass an id and an icon besides the symbol. The App is captured by value,
    // so the entry does not depend on s afterwards.
    for (const App& app : s.apps)
        out.append(PaletteItem(
            app.name, "app", [open = h.openApp, app] { open(app); }, app.id, app.icon));
    return out;
}

QList<PaletteItem> items() {
    // Built once, on the first call; that is enough because the hooks carry no state, while
    // current() runs again for each list.
    static const Hooks hooks = Hooks::live();
    return build(current(), FocusModes::shared(), hooks);
}

// Passes the function itself, so no entry is built and no model is read here.
void install() { Palette::setProvider(&items); }

} // namespace PaletteItems
