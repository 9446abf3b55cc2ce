#include "app/SettingsActionRegistrations.h"

#include "agents/AIUsage.h"
#include "agents/AgentTurns.h"
#include "agents/ClaudeLimits.h"
#include "app/AppDelegate.h"
#include "app/Dialogs.h"
#include "app/HotKeys.h"
#include "calendar/MeetingAlert.h"
#include "clipboard/Clipboard.h"
#include "clipboard/Shelf.h"
#include "core/Alerts.h"
#include "core/AppQuit.h"
#include "core/Motion.h"
#include "core/NotchModel.h"
#include "core/PermissionKind.h"
#include "core/Usage.h"
#include "desktop/LauncherWheel.h"
#include "desktop/TypingSounds.h"
#include "desktop/Watermark.h"
#include "desktop/WindowDragSnap.h"
#include "lockscreen/FaceSetupWindow.h"
#include "lockscreen/LockScreen.h"
#include "media/AudioDevices.h"
#include "media/DesktopLyrics.h"
#include "media/NowPlaying.h"
#include "media/StreamGains.h"
#include "monitors/Net.h"
#include "platform/base/Clock.h"
#include "platform/base/PermissionProbe.h"
#include "platform/files/Defaults.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/Shell.h"
#include "platform/x11/Pasteboard.h"
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "settings/DynamicRows.h"
#include "settings/PermissionRow.h"
#include "settings/SettingsActions.h"
#include "settings/SettingsData.h"
#include "settings/SettingsHooks.h"
#include "settings/SettingsMainWindow.h"
#include "settings/SettingsState.h"
#include "settings/SettingsWindow.h"
#include "settings/Tour.h"
#include "timer/Countdown.h"
#include "timer/FocusBlocker.h"
#include "tools/ColorPicker.h"
#include "trackers/ActivityTracker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

namespace {

// How long the volumes may take to come back before a force quit goes on regardless.
constexpr int kRestoreWaitMs = 1000;

void hud(const QString& icon, const QString& text, std::optional<double> seconds = std::nullopt) {
    NotchModel::shared().flash(HUD::message(icon, text), seconds);
}

void info(const QString& title, const QString& text) { Alerts::info(title, text, {QStringLiteral("OK")}); }

void restoreDefaults(const QString& paneID) {
    const Pane* pane = paneByID(paneID);
    if (!pane) return;
    auto& d = Defaults::shared();
    bool shortcuts = false;
    bool display = false;
    for (const Section& section : pane->sections) {
        for (const Row& row : section.rows) {
            if (!row.key) continue;
            d.remove(*row.key);
            shortcuts |= row.kind.type == RowKind::Type::Shortcut;
            display |= *row.key == QLatin1String("showOn");
        }
    }
    // The keys alone change nothing that is already bound or placed.
    if (shortcuts) HotKeys::reload();
    if (display && settingsActionHooks().place) settingsActionHooks().place();
}

void resetCardOrder() {
    auto& d = Defaults::shared();
    QStringList cards;
    for (const QString& key : d.snapshot().keys())
        if (key.startsWith(QLatin1String("lockScreen.card."))) cards << key;
    for (const QString& key : cards) d.remove(key);
}

void restart() {
    SettingsActionHooks& hooks = settingsActionHooks();
    const RestartCommand command = restartCommand(hooks.programPath(), hooks.pid());
    // A shell that cannot start still lets us quit.
    hooks.startDetached(command.executable, command.arguments);
    hooks.quit();
}

void forceQuit() {
    SettingsActionHooks& hooks = settingsActionHooks();
    // The sound server keeps the volumes we set after we are gone; give the streams theirs back.
    hooks.restoreStreams();
    hooks.endNow(0);
}

const QString kSettingsGuide = QStringLiteral(
    "• Hover the notch to open it; it closes when the pointer leaves (Behavior).\n"
    "• Click a tab in the header, or All Tools for the rest. Ctrl+1–9 isn't wired yet; use Tab Shortcuts in Behavior.\n"
    "• Drop files on the notch to stage them on the Shelf, then drag them out or send them to your phone.\n"
    "• Ctrl+Alt+N opens the notch, Alt+Space hides it, Ctrl+Alt+C opens Clipboard, Ctrl+Alt+L opens the launcher "
    "wheel.\n"
    "• Right-click the closed pill (or Ctrl+, while it's open) for Settings.");

const QString kWhatsNew = QStringLiteral(
    "Round 2: meeting-call island, launcher wheel (Ctrl+Alt+L), per-app volume, keystroke HUD, typing sounds, "
    "full-screen "
    "meeting alerts, desktop lyrics, focus app blocking, Minimal Layout, Tabs Beside the Notch, Hide the Notch, "
    "window snapping and a Terminal tab.");

const QString kBrowserSpeed = QStringLiteral(
    "Browsers on Linux publish a playing tab over MPRIS, so Now Playing shows it and its play, pause and skip "
    "buttons reach it. The speed changes only where the browser allows it over MPRIS. In Firefox, "
    "media.hardwaremediakeys.enabled must stay on (about:config).");

const QString kAIUsageSetup = QStringLiteral(
    "Claude Code: ~/.claude/projects/*/*.jsonl (tokens per reply, priced at API rates).\nCodex: ~/.codex/sessions "
    "(tokens and rate-limit snapshots).\nNothing is sent anywhere, and no sign-in or keyring access is used.");

void copyLockScreenReport() {
    Pasteboard::copyText(Dialogs::lockScreenReport());
    hud(QStringLiteral("lock.display"), QStringLiteral("Lock-screen report copied"), 3);
}

using Action = SettingsActions::Action;

// Actions that do not look at the pane.
Action plain(std::function<void()> run) {
    return [run = std::move(run)](const QString&) { run(); };
}

// Before the probe has ever answered, every status would read "Not allowed": copy once it has.
void copyPermissionDiagnostics() {
    PermissionProbe& probe = PermissionProbe::shared();
    if (probe.hasProbed()) return Pasteboard::copyText(permissionDiagnostics());
    static QPointer<QObject> pending;
    if (!pending) {
        pending = new QObject(&probe);
        QObject::connect(&probe, &PermissionProbe::changed, pending, [] {
            Pasteboard::copyText(permissionDiagnostics());
            pending->deleteLater();
        });
    }
    probe.refresh();
}

void registerActions() {
    auto& d = Defaults::shared();
    using SettingsActions::add;

    // Restoring and resetting settings.
    add("Restore Defaults", [](const QString& pane) { restoreDefaults(pane); });
    add("Reset All Settings", plain([] { Dialogs::resetAll(); }));
    add("Reset Home", plain([&d] { d.set("home.cards", QStringLiteral("audio,weather,battery,system,network")); }));
    add("Reset Sections", plain([&d] {
            d.set("ai.show.claude", true);
            d.set("ai.show.codex", true);
        }));
    add("Restore Default Zones", plain([&d] {
            for (const char* key : {"snap.halves", "snap.corners", "snap.thirds", "snap.quarters", "snap.tilesPerRow"})
                d.remove(QString::fromLatin1(key));
        }));
    add("Reset Card Order", plain(resetCardOrder));
    add("Use Compact Size", plain([&d] {
            d.set("panel.width", 400.0);
            d.set("panel.maxHeight", 300.0);
        }));
    add("Use Default Size", plain([&d] {
            d.set("panel.width", 820.0);
            d.set("panel.maxHeight", 500.0);
        }));

    // Ending and restarting.
    add("Restart Lumbra", plain(restart));
    add("Force Quit Lumbra", plain(forceQuit));

    // Clearing stored data.
    add("Clear Network History", plain([] { Net::shared().clearHistory(); }));
    add("Clear Screen Time History", plain([] {
            const int answer = Alerts::info(
                QStringLiteral("Clear Screen Time history?"),
                QStringLiteral(
                    "Every app's recorded time on this computer is forgotten. Clicks, keys and pointer travel stay."),
                {QStringLiteral("Clear"), QStringLiteral("Cancel")});
            if (answer != 1000) return;
            ActivityTracker::shared().clearScreenTime();
            hud(QStringLiteral("trash"), QStringLiteral("Screen Time cleared"), 1.5);
        }));
    add("Clear Music Bookmarks", plain([] {
            NowPlaying::shared().clearBookmarks();
            hud(QStringLiteral("trash"), QStringLiteral("Bookmarks cleared"), 1.5);
        }));
    add("Clear Listening History", plain([] {
            hud(QStringLiteral("info.circle"), QStringLiteral("Nothing recorded — that tracking isn't built yet"), 2);
        }));

    // Opening features.
    add("Arrange in the Notch", plain([] { NotchModel::shared().open(Tab::Home, false); }));
    add("Start Session", plain([] { NotchModel::shared().open(Tab::Rolleo, false); }));
    add("Start Pomodoro", plain([] { Countdown::shared().startPomodoro(); }));
    add("Add an App", plain([] { FocusBlocker::choose(QApplication::activeWindow()); }));
    add("Preview Alert", plain([] {
            MeetingAlert::show(QStringLiteral("Design review"), now().addSecs(60),
                               QUrl(QStringLiteral("https://zoom.us/j/0")));
        }));
    add("Preview Session Cost Summary", plain([] {
            // The sample shows on the island, which the settings window would cover.
            if (QWidget* window = SettingsWindow::window()) window->close();
            AgentTurns::shared().preview();
        }));
    add("Preview Usage Warning", plain([] {
            if (QWidget* window = SettingsWindow::window()) window->close();
            const QDateTime now = Clock::current().now();
            ClaudeLimits::announce(QStringLiteral("Session"), ClaudeLimits::sample(now), false, now);
        }));
    add("Move Desktop Lyrics", plain([] { DesktopLyrics::unlock(); }));
    add("Refresh Audio Devices", plain([] { AudioDevices::shared().reload(); }));
    add("Refresh Shortcuts", plain([] {
            ShortcutsRunner::shared().load(
                [] { hud(QStringLiteral("arrow.clockwise"), QStringLiteral("Shortcuts refreshed"), 1.5); });
        }));
    add("Replay Feature Tour", plain([] { Tour::start(); }));
    add("Clear Cache", plain([] {
            // The program has no shared response cache of downloads to empty; the Shelf folder's
            // leftovers are all there is.
            Shelf::shared().clearFolder([] { hud(QStringLiteral("trash"), QStringLiteral("Cache cleared"), 1.5); });
        }));
    add("Permission Guide", plain([] { SettingsState::shared().setPane(QStringLiteral("permissions")); }));
    add("Set Up Face Unlock", plain([] { FaceSetup::show(); }));

    // Previews. On the Typing Sounds pane it is the chosen click, heard even while the sounds are off.
    add("Preview", [](const QString& pane) {
        if (pane == QLatin1String("typingSounds")) {
            TypingSounds::shared().click(0);
            return;
        }
        copyLockScreenReport();
    });
    add("Copy Lock Screen Report", plain(copyLockScreenReport));
    add("Preview Layout", plain([] { LockScreen::showPreview(); }));
    // Everything but face unlock paused: the island hides and the tick rests until it is turned off
    // here or in the dialog shown when Lumbra is opened again.
    add("Face Unlock Only", plain([&d] {
            if (d.boolValue("faceUnlockOnly")) {
                d.set("faceUnlockOnly", false);
                NotchModel::shared().setHidden(false);
                return;
            }
            const int answer = Alerts::info(
                QStringLiteral("Face Unlock Only?"),
                QStringLiteral(
                    "Hides the notch and pauses every other feature to save battery. Face Unlock keeps "
                    "working on the lock screen. To turn it off, start Lumbra again from the applications menu."),
                {QStringLiteral("Turn On"), QStringLiteral("Cancel")});
            if (answer != 1000) return;
            d.set("faceUnlockOnly", true);
            NotchModel::shared().setHidden(true);
        }));
    add("Top Up to 100%", plain([] {
            hud(QStringLiteral("exclamationmark.shield"), QStringLiteral("Not built — needs admin or password access"));
        }));

    // Information.
    add("AI Usage Setup", plain([] {
            AIUsage::shared().refresh(false);
            info(QStringLiteral("AI Usage reads only local files"), kAIUsageSetup);
        }));
    add("Settings Guide", plain([] { info(QStringLiteral("Lumbra in a minute"), kSettingsGuide); }));
    add("What's New", plain([] { info(QStringLiteral("What's new"), kWhatsNew); }));
    add("Lumbra Wrapped", plain([] { info(QStringLiteral("Lumbra Wrapped"), Usage::summary(now())); }));
    add("Monthly Receipt",
        plain([] { info(QStringLiteral("Last month in the notch"), Usage::summary(now().addMonths(-1))); }));
    add("Speed Control in Browsers", plain([] { info(QStringLiteral("Speed control in browsers"), kBrowserSpeed); }));

    // Copying.
    add("Copy Example Link",
        plain([] { Pasteboard::copyText(QStringLiteral("lumbra://show?title=Hello&message=From%20Shortcuts")); }));
    add("Share Your Stats", plain([] {
            Pasteboard::copyText(QStringLiteral("My Lumbra month:\n") + Usage::summary(now()));
            hud(QStringLiteral("square.and.arrow.up"), QStringLiteral("Stats copied"), 1.5);
        }));
    add("Copy Permission Diagnostics", plain(copyPermissionDiagnostics));

    // Screen tools.
    add("Pick a Color", plain([] { ColorPicker::pick(); }));
    add("Logo Image", plain([] { Watermark::chooseLogo(QApplication::activeWindow()); }));

    // The clipboard history.
    add("Clear History", plain([] { Clipboard::shared().clear(false); }));
    add("Save Snippet from Clipboard", plain([] { Clipboard::shared().saveSnippet(); }));
    add("Ignore an App", plain([] { Clipboard::shared().chooseIgnoredApp(); }));

    // Links.
    const QList<std::pair<const char*, const char*>> links{
        {"Add Calendar Accounts", "x-apple.systempreferences:com.apple.Internet-Accounts-Settings.extension"},
        {"Manage Focus Modes", "x-apple.systempreferences:com.apple.Focus-Settings.extension"},
        {"Manage Bluetooth Devices", "x-apple.systempreferences:com.apple.BluetoothSettings"},
        {"Location", "x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices"},
        {"No Nerd Font Installed", "https://www.nerdfonts.com/font-downloads"},
    };
    for (const auto& [title, link] : links)
        add(QString::fromUtf8(title), plain([link = QString::fromLatin1(link)] { SettingsActions::open(link); }));
}

void registerTourHooks() {
    SettingsHooks::Hooks hooks = SettingsHooks::current();
    hooks.snapZones = [](bool shown) {
        Motion::animate([shown] {
            WindowDragSnap::shared().setActive(shown);
            WindowDragSnap::shared().setHovered(shown ? std::optional(SnapZone::TopLeft) : std::nullopt);
        });
    };
    hooks.showWheel = [] { LauncherWheel::show(); };
    SettingsHooks::install(hooks);
}

} // namespace

SettingsActionHooks& settingsActionHooks() {
    static SettingsActionHooks hooks{
        [](const QString& executable, const QStringList& arguments) {
            return Shell::startDetached(executable, arguments);
        },
        [] { return QCoreApplication::applicationFilePath(); },
        [] { return QCoreApplication::applicationPid(); },
        [] { AppQuit::request(); },
        [] { StreamGains::shared().restoreAll(kRestoreWaitMs); },
        [](int status) { endProcessNow(status); },
        [] {
            if (AppDelegate::delegate().panel()) AppDelegate::delegate().place();
        },
    };
    return hooks;
}

RestartCommand restartCommand(const QString& program, qint64 pid) {
    // $0 is the program and $1 our pid: a copy started while we still run would hand over to us.
    return {QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; exec \"$0\""),
             program, QString::number(pid)}};
}

QString permissionDiagnostics() {
    QStringList lines;
    for (PermissionKind kind : PermissionKinds::allCases())
        lines << PermissionKinds::title(kind) + QStringLiteral(": ") + PermissionKinds::status(kind);
    return lines.join(QLatin1Char('\n'));
}

void registerSettingsActions() {
    registerActions();
    DynamicRows::add(QStringLiteral("calendarAccess"),
                     [](QWidget* parent) { return new PermissionRow(PermissionKind::calendar, parent); });
    registerTourHooks();
}
