#include "settings/SettingsActions.h"

#include "core/Links.h"
#include "core/NotchModel.h"

#include <QHash>

const QStringList& settingsButtonTitles() {
    static const QStringList titles{
        "Copy Example Link",
        "Restart Lumbra",
        "Force Quit Lumbra",
        "Restore Defaults",
        "Refresh Shortcuts",
        "Manage Focus Modes",
        "Use Compact Size",
        "Use Default Size",
        "Arrange in the Notch",
        "Location",
        "Pick a Color",
        "Reset Home",
        "Preview Layout",
        "Reset Card Order",
        "Copy Lock Screen Report",
        "Move Desktop Lyrics",
        "Speed Control in Browsers",
        "Clear Listening History",
        "Clear Music Bookmarks",
        "Add Calendar Accounts",
        "Preview Alert",
        "Clear Screen Time History",
        "Reset Sections",
        "Preview Usage Warning",
        "Preview Session Cost Summary",
        "Start Pomodoro",
        "Add an App",
        "Clear History",
        "Ignore an App",
        "Save Snippet from Clipboard",
        "Logo Image",
        "Start Session",
        "No Nerd Font Installed",
        "Restore Default Zones",
        "Preview",
        "Set Up Face Unlock",
        "Face Unlock Only",
        "Top Up to 100%",
        "Clear Network History",
        "Refresh Audio Devices",
        "Manage Bluetooth Devices",
        "Copy Permission Diagnostics",
        "AI Usage Setup",
        "Permission Guide",
        "Lumbra Wrapped",
        "Monthly Receipt",
        "Share Your Stats",
        "Replay Feature Tour",
        "Settings Guide",
        "What's New",
        "Clear Cache",
        "Reset All Settings",
    };
    return titles;
}

const QStringList& settingsDynamicIDs() {
    // The permission rows are "perm." plus each permission kind's raw name, in the kinds' order.
    static const QStringList ids{
        "tabsOff",
        "focusShortcuts",
        "knockMeter",
        "calendarAccess",
        "calendars",
        "upNext",
        "stocks",
        "stockSearch",
        "aiAccounts",
        "timerStatus",
        "focusSounds",
        "timerQuickStart",
        "pomodoroStats",
        "mascot",
        "clipboardCount",
        "clipboardLists",
        "clipboardIgnored",
        "addEngine",
        "engines",
        "exampleEngines",
        "builtInEngines",
        "rolleoScript",
        "currentSpace",
        "batteryStatus",
        "batteryHistory",
        "connectivityStatus",
        "networkTotals",
        "caffeineStatus",
        "caffeineDurations",
        "perm.accessibility",
        "perm.camera",
        "perm.bluetooth",
        "perm.calendar",
        "perm.reminders",
        "perm.location",
        "perm.contacts",
        "perm.fullDisk",
        "perm.inputMonitoring",
        "perm.screenRecording",
        "perm.music",
        "perm.spotify",
        "perm.messages",
        "perm.notes",
        "perm.systemEvents",
        "perm.microphone",
        "perm.speech",
        "aboutHeader",
        "tabOrder",
    };
    return ids;
}

namespace SettingsActions {

namespace {
QHash<QString, Action>& actions() {
    static QHash<QString, Action> table;
    return table;
}
} // namespace

void add(const QString& title, Action action) { actions().insert(title, std::move(action)); }

void remove(const QString& title) { actions().remove(title); }

bool contains(const QString& title) { return actions().contains(title); }

QString comingText(const QString& title) { return title + QStringLiteral(" — coming in a later round"); }

void run(const QString& title, const QString& pane) {
    const auto it = actions().constFind(title);
    if (it != actions().constEnd() && *it) {
        // A copy, so an action may replace its own entry while it runs.
        const Action action = *it;
        action(pane);
        return;
    }
    NotchModel::shared().flash(HUD::message(QStringLiteral("hammer"), comingText(title)));
}

void open(const QString& link) { Links::open(link); }

} // namespace SettingsActions
