#include "app/Services.h"

#include "agents/AIUsage.h"
#include "agents/AIUsageTab.h"
#include "agents/AgentTurns.h"
#include "app/Arrivals.h"
#include "app/DesktopWidgetViews.h"
#include "app/HotKeys.h"
#include "app/LockSounds.h"
#include "app/MenuBar.h"
#include "calendar/Agenda.h"
#include "calendar/CalendarMenu.h"
#include "calendar/MeetingAlert.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardClear.h"
#include "clipboard/Shelf.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "desktop/Breaks.h"
#include "desktop/BrightnessHUD.h"
#include "desktop/HideNotch.h"
#include "desktop/KeyWatcher.h"
#include "desktop/Knock.h"
#include "desktop/LauncherWheel.h"
#include "desktop/MenuBarHider.h"
#include "desktop/PointerFX.h"
#include "desktop/Popups.h"
#include "desktop/SpaceIsland.h"
#include "desktop/Watermark.h"
#include "desktop/WindowDragSnap.h"
#include "home/Displays.h"
#include "island/CaptureOverlay.h"
#include "island/ColorSampler.h"
#include "media/AudioDevices.h"
#include "media/Calls.h"
#include "media/DesktopLyrics.h"
#include "media/FocusSounds.h"
#include "media/NowPlaying.h"
#include "monitors/Battery.h"
#include "monitors/BatteryMenu.h"
#include "monitors/BatteryWatch.h"
#include "monitors/Caffeine.h"
#include "monitors/LowPower.h"
#include "monitors/Net.h"
#include "monitors/Spaces.h"
#include "monitors/SystemStats.h"
#include "monitors/Weather.h"
#include "notifications/BannerMirror.h"
#include "platform/apps/AppIndex.h"
#include "platform/apps/RunningApps.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/files/LoginItem.h"
#include "platform/x11/ActiveWindowWatch.h"
#include "platform/x11/CapsLock.h"
#include "platform/x11/CaptureExclusion.h"
#include "quicktools/launcher/Launcher.h"
#include "settings/SettingsWindow.h"
#include "timer/Countdown.h"
#include "timer/FocusBlocker.h"
#include "tools/CameraGuard.h"
#include "tools/ColorPicker.h"
#include "tools/Dictation.h"
#include "tools/Markup.h"
#include "tools/ScrollShot.h"
#include "trackers/ActivityOrb.h"
#include "trackers/ActivityRings.h"
#include "trackers/ActivityTracker.h"
#include "trackers/FocusModes.h"
#include "trackers/Stocks.h"
#include "widgets/DesktopWidgets.h"

#include "platform/base/SerialQueue.h"
#include <QApplication>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QtConcurrent>

namespace {

Defaults& defaults() { return Defaults::shared(); }
bool open() { return NotchModel::shared().isOpen(); }
bool always() { return true; }
// The header's camera button shows who holds a camera, and the guard alerts on it.
bool cameraWanted() { return defaults().boolValue("btn.camera") || defaults().boolValue("cameraGuard"); }

bool weatherStale() {
    const auto updated = Weather::shared().updated();
    return !updated || updated->secsTo(now()) > 1800;
}

// Login-item files are written one after another, in the order they were asked for.
QThreadPool& loginQueue() {
    static QThreadPool* pool = newSerialQueue();
    return *pool;
}

bool loginWanted() { return defaults().boolValue("launchAtLogin"); }

Services::KeepAwake keepAwakeNow() {
    const Caffeine& c = Caffeine::shared();
    return Services::keepAwakeAction(defaults().boolValue("caffeine.on"), c.active(), c.until().has_value());
}

void applyScreenSharing() {
    QWidget* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("NotchPanel")) {
            panel = w;
            break;
        }
    if (!panel) return;
    const bool hidden = defaults().stringOr("screenSharingPrivacy", QString()) != QLatin1String("Visible");
    if (!CaptureExclusion::apply(panel, hidden)) {
        static bool said = false;
        if (!std::exchange(said, true))
            qInfo("Hiding the island from other programs' screen captures is not available on X11.");
    }
}

// The saved history comes in from a worker and replaces the list as it was saved: no trimming, no
// re-sorting. Capture waits for it, so nothing is recorded or saved before it lands; a file that
// does not decode is set aside before anything could overwrite it.
void loadClipboardHistory() {
    if (!defaults().boolValue("clipboard.persist")) {
        Clipboard::shared().restore(std::nullopt);
        return;
    }
    QtConcurrent::run([] {
        return ClipHistory::load();
    }).then(QCoreApplication::instance(), [](const ClipHistory::Loaded& loaded) {
        if (loaded.result == ClipHistory::Load::SetAside)
            qWarning("The saved clipboard history did not decode; it was kept as history.json.bad.");
        if (loaded.result == ClipHistory::Load::Unreadable) qWarning("The saved clipboard history could not be read.");
        Clipboard::shared().restore(loaded.result == ClipHistory::Load::Loaded ? std::optional(loaded.clips)
                                                                               : std::nullopt);
    });
}

} // namespace

Services::Sources Services::Sources::standard() {
    Sources s;
    s.run = [](const Step& step) { step.call(); };
    s.systemWidgetShown = [] { return DesktopWidgets::windows().contains(QStringLiteral("system")); };
    const QString program = QCoreApplication::applicationFilePath();
    s.writeLoginItem = [program](bool on) { return LoginItem::apply(on, program); };
    s.capsLock = [] { return CapsLock::shared().state(); };
    s.capsLockChanged = [](QObject* context, std::function<void()> changed) {
        QObject::connect(&CapsLock::shared(), &CapsLock::stateChanged, context, [changed](bool) { changed(); });
    };
    s.batteryPolled = [] { return Battery::shared().needsPolling(); };
    return s;
}

Services& Services::shared() {
    static Services* instance = new Services(Sources::standard(), QCoreApplication::instance());
    return *instance;
}

Services::Services(Sources sources, QObject* parent) : QObject(parent), m_sources(std::move(sources)) {
    m_tickSteps = {
        {"NowPlaying.poll", always, [] { NowPlaying::shared().poll(); }},
        {"Clipboard.poll", always, [] { Clipboard::shared().poll(); }},
        {"Calls.poll", [this] { return every(2); }, [] { Calls::shared().poll(); }},
        {"Countdown.tick", always, [] { Countdown::shared().tick(); }},
        {"Caffeine.tick", always, [] { Caffeine::shared().tick(); }},
        {"ActivityTracker.tick", always, [] { ActivityTracker::shared().tick(); }},
        {"ClipboardClear.tick", always, [] { ClipboardClear::tick(); }},
        {"CalendarMenu.update", [this] { return every(30); }, [] { CalendarMenu::shared().update(); }},
        {"BatteryWatch.minute", [this] { return every(60); }, [] { BatteryWatch::minute(); }},
        // Only where the camera devices cannot be watched: elsewhere an open or close prompts the look.
        {"CameraGuard.poll", [this] { return every(2) && cameraWanted() && !CameraGuard::shared().watching(); },
         [] { CameraGuard::shared().poll(); }},
        {"Stocks.refreshIfStale", [this] { return every(120) && !defaults().map("stocks.alerts").isEmpty(); },
         [] { Stocks::shared().refreshIfStale(110); }},
        {"FocusSounds.tick", always, [] { FocusSounds::shared().tick(); }},
        {"NotchModel.tick", always, [] { NotchModel::shared().tick(); }},
        {"MeetingAlert.check", always, [] { MeetingAlert::check(); }},
        {"Battery.poll", [this] { return (every(5) && batteryPolled()) || open(); }, [] { Battery::shared().poll(); }},
        {"SystemStats.poll", [this] { return open() || (every(2) && m_sources.systemWidgetShown()); },
         // The desktop widget alone shows no drives and no graphics load.
         [this] { SystemStats::shared().poll(open()); }},
        {"Breaks.tick", always, [] { Breaks::tick(); }},
        {"Net.poll", [this] { return open() && every(3); }, [] { Net::shared().poll(); }},
        {"Net.sample", [this] { return every(60); }, [] { Net::shared().sample(); }},
        {"Weather.refresh", [this] { return every(60) && weatherStale(); }, [] { Weather::shared().refresh(); }},
        {"Agenda.reload", [this] { return every(60); }, [] { Agenda::shared().reload(); }},
        {"Battery.recordSample", [this] { return every(300); }, [] { Battery::shared().recordSample(); }},
        {"AIUsage.refresh", [this] { return every(300); }, [] { AIUsage::shared().refresh(false); }},
    };
    m_settingsSteps = {
        {"LoginItem.apply", [this] { return loginDue(); }, [this] { applyLoginItem(); }},
        {"Caffeine.start", [] { return keepAwakeNow() == KeepAwake::Start; },
         [] { Caffeine::shared().start(std::nullopt); }},
        {"Caffeine.stop", [] { return keepAwakeNow() == KeepAwake::Stop; }, [] { Caffeine::shared().stop(); }},
        {"MenuBar.sync", always, [] { MenuBar::sync(); }},
        {"KeyWatcher.sync", always, [] { KeyWatcher::sync(); }},
        {"ActivityTracker.sync", always, [] { ActivityTracker::shared().sync(); }},
        {"Dictation.syncFn", always, [] { Dictation::shared().syncFn(); }},
        {"BrightnessHUD.sync", always, [] { BrightnessHUD::sync(); }},
        {"DesktopWidgets.sync", always, [] { DesktopWidgets::sync(); }},
        {"Knock.sync", always, [] { Knock::shared().sync(); }},
        {"PointerFX.sync", always, [] { PointerFX::shared().sync(); }},
        {"MenuBarHider.sync", always, [] { MenuBarHider::shared().sync(); }},
        {"BannerMirror.sync", always, [] { BannerMirror::shared().sync(); }},
        {"LowPower.sync", always, [] { LowPower::sync(); }},
        {"BatteryMenu.sync", always, [] { BatteryMenu::shared().sync(); }},
        {"CalendarMenu.sync", always, [] { CalendarMenu::shared().sync(); }},
        {"ActivityOrb.sync", always, [] { ActivityOrb::sync(); }},
        {"DesktopLyrics.sync", always, [] { DesktopLyrics::sync(); }},
        {"HideNotch.sync", always, [] { HideNotch::sync(); }},
        {"CameraGuard.sync", always, [] { CameraGuard::shared().setWanted(cameraWanted()); }},
        {"screenSharing", always, applyScreenSharing},
    };
    m_reloadShortcuts = {"HotKeys.reload", always, [] { HotKeys::reload(); }};
}

Services::KeepAwake Services::keepAwakeAction(bool wish, bool active, bool timed) {
    if (timed || wish == active) return KeepAwake::Nothing;
    return wish ? KeepAwake::Start : KeepAwake::Stop;
}

bool Services::loginDue() const {
    const std::optional<bool> current = m_loginRequested ? m_loginRequested : m_lastLogin;
    return current != loginWanted();
}

// A write that fails leaves the state unapplied, so the next pass tries again.
void Services::applyLoginItem() {
    const bool on = loginWanted();
    m_loginRequested = on;
    const quint64 request = ++m_loginRequest;
    QtConcurrent::run(&loginQueue(), [write = m_sources.writeLoginItem, on] {
        return write(on);
    }).then(this, [this, on, request](bool ok) {
        if (request != m_loginRequest) return; // a later write decides
        m_loginRequested.reset();
        m_lastLogin = ok ? std::optional<bool>(on) : std::nullopt;
        if (!ok) qWarning("The login item could not be %s.", on ? "written" : "removed");
    });
}

void Services::checkCapsLock() {
    const std::optional<bool> on = m_sources.capsLock();
    if (!on) return;
    if (!m_lastCaps) {
        // The first look only learns the state.
        m_lastCaps = on;
        return;
    }
    if (*on == *m_lastCaps) return;
    m_lastCaps = on;
    if (!defaults().boolValue("hud.capsLock")) return;
    const HUD hud = *on ? HUD::message("capslock.fill", "Caps Lock On", NamedColors::color(NamedColor::Green))
                        : HUD::message("capslock", "Caps Lock Off", Qt::white);
    NotchModel::shared().flash(hud, 1.5);
}

void Services::followCapsLock() {
    if (m_capsTimer) return;
    m_capsTimer = new QTimer(this);
    m_capsTimer->setInterval(kCapsIntervalMs);
    connect(m_capsTimer, &QTimer::timeout, this, &Services::checkCapsLock);
    if (!m_sources.capsLockChanged) {
        m_capsTimer->start();
        return;
    }
    // The state is kept current by the server's events: look once after a change, as the poll
    // would have within its interval, and never while nothing changes.
    m_capsTimer->setSingleShot(true);
    m_sources.capsLockChanged(this, [this] {
        if (!m_capsTimer->isActive()) m_capsTimer->start();
    });
    checkCapsLock();
}

void Services::start() {
    if (std::exchange(m_started, true)) return;
    // The installed applications, read off the main thread and kept fresh, for everything that
    // lists or names them.
    AppIndex::shared().start();
    loadClipboardHistory();
    // Linux has no location manager to configure: the weather model finds its place itself.
    Weather::shared().refresh();
    AudioDevices::shared().start();
    Agenda::shared().start();
    Arrivals::start();
    LockSounds::start();
    BatteryWatch::setHooks(
        [](const SummaryCard& card) {
            AgentTurns::shared().show(card);
            AgentTurns::shared().armDismiss(5);
        },
        [] { BatteryMenu::shared().update(); });
    BatteryMenu::shared().setMakeItem(MenuBar::makeBatteryItem);
    BatteryMenu::shared().setOpenSettings([] { SettingsWindow::show(QStringLiteral("battery")); });
    CalendarMenu::shared().setMakeItem(MenuBar::makeCalendarItem);
    CalendarMenu::shared().setMakeContent(monthView);
    AIUsageTab::setOpenSettings([] { SettingsWindow::show(QStringLiteral("aiUsage")); });
    Battery::shared().onChange = [](Battery::Reading previous, Battery::Reading current) {
        Battery::shared().announce(previous, current);
    };
    // One watcher of the active window for the process; it lives as long as the services do.
    FocusBlocker::start(*new ActiveWindowWatch(this));
    WindowDragSnap::shared().start();
    LauncherWheel::setPinnedApps([] { return Launcher::shared().apps(); });
    // Every "Pick a Color" goes through the colour picker, which shows the island's frozen-screen sampler.
    ColorPicker::setSampler(&ColorSampler::show);
    // What the markup editor copies and saves carries the watermark when it is on.
    Markup::setWatermark([](const QImage& image) { return Watermark::apply(image, Watermark::Settings::read()); });
    ScrollShot::setHooks({&CaptureOverlay::pickRegion, &Watermark::marker, [](const QString& path) {
                              Shelf& shelf = Shelf::shared();
                              if (shelf.available()) shelf.add({QUrl::fromLocalFile(path)});
                          }});
    // Counted key presses go to the activity tracker; the inner ring counts the countdown's sessions.
    KeyWatcher::setCounter([] { ActivityTracker::shared().keyPressed(); });
    FocusSessions::shared().setCount([] { return Countdown::shared().sessionsToday(); });
    connect(&Countdown::shared(), &Countdown::logChanged, &FocusSessions::shared(), &FocusSessions::poke);
    // The popups' quiet rule and what the space and brightness popups read.
    Popups::setFocusActive([] { return FocusModes::shared().active().has_value(); });
    // What drops a due break reminder; the camera guard leaves Lumbra's own camera out.
    Breaks::setInputs({.focus = [] { return FocusModes::shared().active().has_value(); },
                       .camera = [] { return CameraGuard::shared().live(); },
                       .call = [] { return Calls::shared().active().has_value(); }});
    AudioDevices::shared().quiet = [] { return Popups::quiet(); };
    BrightnessHUD::setFollow([](float level) { Displays::shared().follow(level); });
    SpaceIsland::setSource({[] { return int(Spaces::spaces().size()); }, [] { return Spaces::currentIsFullScreen(); },
                            [] { return Spaces::currentName(); },
                            []() -> std::optional<QString> {
                                const auto app = RunningApps::frontmost();
                                return app ? std::optional(app->name) : std::nullopt;
                            }});

    followCapsLock();

    settingsChanged();

    // A pane reset or a slider drag writes many keys in one turn: one pass for all of them.
    auto* changes = new CoalescedChanges(defaults(), this);
    connect(changes, &CoalescedChanges::fired, this, [this](const QSet<QString>& keys) {
        // The battery history is rewritten every five minutes and no sync step reads it.
        if (keys == QSet<QString>{QStringLiteral("battery.history")}) return;
        settingsChanged();
        // Shortcuts are grabbed from the desktop; a changed one must be let go and grabbed anew.
        if (std::any_of(keys.begin(), keys.end(), [](const QString& k) { return k.startsWith("shortcut."); }))
            m_sources.run(m_reloadShortcuts);
    });
}

void Services::tick() {
    if (defaults().boolValue("faceUnlockOnly")) return;
    ++m_seconds;
    for (const Step& step : m_tickSteps)
        if (step.when()) m_sources.run(step);
}

void Services::settingsChanged() {
    ++m_passes;
    for (const Step& step : m_settingsSteps)
        if (step.when()) m_sources.run(step);
}
