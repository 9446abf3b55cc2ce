#pragma once

#include "core/Tab.h"
#include "settings/SettingsData.h"
#include "tools/Palette.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class AppIndex;
class FocusModes;

// The command palette's entries: the quick actions, the tabs, the Focus modes bound to a Shortcut,
// the Shortcuts, the settings panes and the applications. They call into nearly every feature, so
// they are put together here and handed to the palette at launch.
namespace PaletteItems {

// One application of the desktop's list.
struct App {
    QString id;   // desktop-entry id
    QString name; // as the desktop names it
    QString icon; // theme icon name or file path; may be empty
};

// What the titles depend on, read once per opening.
struct State {
    bool caffeine = false;
    bool timerRunning = false, timerPaused = false;
    bool stopwatchRunning = false;
    bool micMuted = false, muted = false;
    bool cameraGuard = false;
    bool privacy = false;
    bool hidden = false;
    QList<Tab> tabs;
    // The tabs that are off, each with the switch that shows it.
    QList<std::pair<Tab, SettingPlace>> offTabs;
    QStringList shortcuts;
    QList<App> apps; // already in list order
};

// What the entries do. live() holds the real calls; tests record.
struct Hooks {
    std::function<void()> caffeine, cleanKeyboard, cleanScreen, lockScreen, displayOff, screenshot, scrollShot, markUp,
        record, pickColor, scanQR, identifySong, dictate, pomodoro, timer, stopwatch, mic, sound, cameraGuard, privacy,
        launcherWheel, hideLumbra, settings;
    std::function<void(Tab)> openTab;
    std::function<void(const QString& name)> runShortcut;
    std::function<void(const QString& pane)> openPane;
    std::function<void(const App&)> openApp;
    static Hooks live();
};

// The display goes dark this long after the choice, so releasing Return does not light it again.
constexpr int kDisplayOffDelayMs = 500;

// The applications of the index to list: by name regardless of case, NoDisplay ones left out.
QList<App> apps(const AppIndex& index);
// The current state of the shared models.
State current();
// The tabs that are off now, in catalogue order, with the switch that shows each.
QList<std::pair<Tab, SettingPlace>> offTabs();
// The entries in their order. A Focus mode is listed only while a Shortcut is bound to it; which
// Shortcut runs is read again when the entry is chosen.
QList<PaletteItem> build(const State& state, const FocusModes& focus, const Hooks& hooks);
// build() over the shared models and the real calls.
QList<PaletteItem> items();
// Hands items() to the palette.
void install();

} // namespace PaletteItems
