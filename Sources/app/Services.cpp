#include "app/Services.h"

#include "agents/AIUsage.h"
#include "app/Arrivals.h"
#include "app/HotKeys.h"
#include "app/LockSounds.h"
#include "app/MenuBar.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardClear.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "desktop/Breaks.h"
#include "desktop/BrightnessHUD.h"
#include "desktop/HideNotch.h"
#include "desktop/KeyWatcher.h"
#include "desktop/Knock.h"
#include "desktop/MenuBarHider.h"
#include "desktop/PointerFX.h"
#include "desktop/WindowDragSnap.h"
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
#include "monitors/SystemStats.h"
#include "monitors/Weather.h"
#include "notifications/BannerMirror.h"
#include "platform/CapsLock.h"
#include "platform/CaptureExclusion.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/LoginItem.h"
#include "productivity/Agenda.h"
#include "productivity/CalendarMenu.h"
#include "productivity/Countdown.h"
#include "productivity/FocusBlocker.h"
#include "productivity/MeetingAlert.h"
#include "tools/CameraGuard.h"
#include "tools/Dictation.h"
#include "trackers/ActivityOrb.h"
#include "trackers/ActivityTracker.h"
#include "trackers/Stocks.h"
#include "widgets/DesktopWidgets.h"

#include "platform/SerialQueue.h"
#include <QApplication>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent>

namespace {

qint64 g_seconds = 0;
int g_passes = 0;
bool g_started = false;
std::function<void(const Services::Step&)> g_runner;
std::function<bool()> g_systemWidgetShown;

// The login item: what was last applied (none: nothing known to be applied) and the latest write
// still on its way.
std::optional<bool> g_lastLogin;
std::optional<bool> g_loginRequested;
quint64 g_loginRequest = 0;
std::function<bool(bool)> g_loginWriter;

QTimer* g_capsTimer = nullptr;
std::optional<bool> g_lastCaps;
std::function<std::optional<bool>()> g_capsReader;

Defaults& defaults() { return Defaults::shared(); }
bool open() { return NotchModel::shared().isOpen(); }
bool every(qint64 period) { return g_seconds % period == 0; }
bool always() { return true; }

void run(const Services::Step& step) {
    if (g_runner)
        g_runner(step);
    else
        step.call();
}

bool systemWidgetShown() {
    return g_systemWidgetShown ? g_systemWidgetShown() : DesktopWidgets::windows().contains(QStringLiteral("system"));
}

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

bool loginDue() {
    const std::optional<bool> current = g_loginRequested ? g_loginRequested : g_lastLogin;
    return current != loginWanted();
}

// A write that fails leaves the state unapplied, so the next pass tries again.
void applyLoginItem() {
    const bool on = loginWanted();
    g_loginRequested = on;
    const quint64 request = ++g_loginRequest;
    const auto writer = g_loginWriter;
    const QString program = QCoreApplication::applicationFilePath();
    QtConcurrent::run(&loginQueue(), [writer, on, program] {
        return writer ? writer(on) : LoginItem::apply(on, program);
    }).then(QCoreApplication::instance(), [on, request](bool ok) {
        if (request != g_loginRequest) return; // a later write decides
        g_loginRequested.reset();
        g_lastLogin = ok ? std::optional<bool>(on) : std::nullopt;
        if (!ok) qWarning("The login item could not be %s.", on ? "written" : "removed");
    });
}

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

const Services::Step& reloadShortcuts() {
    static const Services::Step step{"HotKeys.reload", always, [] { HotKeys::reload(); }};
    return step;
}

void checkCapsLock() {
    const std::optional<bool> on = g_capsReader ? g_capsReader() : CapsLock::shared().state();
    if (!on) return;
    if (!g_lastCaps) {
        // The first look only learns the state.
        g_lastCaps = on;
        return;
    }
    if (*on == *g_lastCaps) return;
    g_lastCaps = on;
    if (!defaults().boolValue("hud.capsLock")) return;
    const HUD hud = *on ? HUD::message("capslock.fill", "Caps Lock On", NamedColors::color(NamedColor::Green))
                        : HUD::message("capslock", "Caps Lock Off", Qt::white);
    NotchModel::shared().flash(hud, 1.5);
}

// The saved history comes in from a worker and replaces the list as it was saved: no trimming, no
// re-sorting. Nothing records clips before it lands (capture is not connected yet); a failed read
// leaves the list alone.
void loadClipboardHistory() {
    if (!defaults().boolValue("clipboard.persist")) return;
    QtConcurrent::run([] {
        return ClipHistory::read();
    }).then(QCoreApplication::instance(), [](const std::optional<QList<Clip>>& saved) {
        if (saved) Clipboard::shared().setItems(*saved);
    });
}

} // namespace

namespace Services {

KeepAwake keepAwakeAction(bool wish, bool active, bool timed) {
    if (timed || wish == active) return KeepAwake::Nothing;
    return wish ? KeepAwake::Start : KeepAwake::Stop;
}

qint64 seconds() { return g_seconds; }

const QList<Step>& tickSteps() {
    static const QList<Step> steps{
        {"NowPlaying.poll", always, [] { NowPlaying::shared().poll(); }},
        {"Clipboard.poll", always, [] { Clipboard::shared().poll(); }},
        {"Calls.poll", [] { return every(2); }, [] { Calls::shared().poll(); }},
        {"Countdown.tick", always, [] { Countdown::shared().tick(); }},
        {"Caffeine.tick", always, [] { Caffeine::shared().tick(); }},
        {"ActivityTracker.tick", always, [] { ActivityTracker::shared().tick(); }},
        {"ClipboardClear.tick", always, [] { ClipboardClear::tick(); }},
        {"CalendarMenu.update", [] { return every(30); }, [] { CalendarMenu::shared().update(); }},
        {"BatteryWatch.minute", [] { return every(60); }, [] { BatteryWatch::minute(); }},
        {"CameraGuard.poll",
         [] { return every(2) && (defaults().boolValue("btn.camera") || defaults().boolValue("cameraGuard")); },
         [] { CameraGuard::shared().poll(); }},
        {"Stocks.refreshIfStale", [] { return every(120) && !defaults().map("stocks.alerts").isEmpty(); },
         [] { Stocks::shared().refreshIfStale(110); }},
        {"FocusSounds.tick", always, [] { FocusSounds::shared().tick(); }},
        {"NotchModel.tick", always, [] { NotchModel::shared().tick(); }},
        {"MeetingAlert.check", always, [] { MeetingAlert::check(); }},
        {"Battery.poll", [] { return every(5) || open(); }, [] { Battery::shared().poll(); }},
        {"SystemStats.poll", [] { return open() || (every(2) && systemWidgetShown()); },
         [] { SystemStats::shared().poll(); }},
        {"Breaks.tick", always, [] { Breaks::tick(); }},
        {"Net.poll", [] { return open() && every(3); }, [] { Net::shared().poll(); }},
        {"Net.sample", [] { return every(60); }, [] { Net::shared().sample(); }},
        {"Weather.refresh", [] { return every(60) && weatherStale(); }, [] { Weather::shared().refresh(); }},
        {"Agenda.reload", [] { return every(60); }, [] { Agenda::shared().reload(); }},
        {"Battery.recordSample", [] { return every(300); }, [] { Battery::shared().recordSample(); }},
        {"AIUsage.refresh", [] { return every(300); }, [] { AIUsage::shared().refresh(false); }},
    };
    return steps;
}

const QList<Step>& settingsSteps() {
    static const QList<Step> steps{
        {"LoginItem.apply", loginDue, applyLoginItem},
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
        {"screenSharing", always, applyScreenSharing},
    };
    return steps;
}

void start() {
    if (std::exchange(g_started, true)) return;
    loadClipboardHistory();
    // Linux has no location manager to configure: the weather model finds its place itself.
    Weather::shared().refresh();
    AudioDevices::shared().start();
    Agenda::shared().start();
    Arrivals::start();
    LockSounds::start();
    Battery::shared().onChange = [](Battery::Reading previous, Battery::Reading current) {
        Battery::shared().announce(previous, current);
    };
    FocusBlocker::start();
    WindowDragSnap::shared().start();

    g_capsTimer = new QTimer(QCoreApplication::instance());
    g_capsTimer->setInterval(kCapsIntervalMs);
    QObject::connect(g_capsTimer, &QTimer::timeout, checkCapsLock);
    g_capsTimer->start();

    settingsChanged();

    // A pane reset or a slider drag writes many keys in one turn: one pass for all of them.
    auto* changes = new CoalescedChanges(defaults(), QCoreApplication::instance());
    QObject::connect(changes, &CoalescedChanges::fired, [](const QSet<QString>& keys) {
        settingsChanged();
        // Shortcuts are grabbed from the desktop; a changed one must be let go and grabbed anew.
        if (std::any_of(keys.begin(), keys.end(), [](const QString& k) { return k.startsWith("shortcut."); }))
            run(reloadShortcuts());
    });
}

void tick() {
    if (defaults().boolValue("faceUnlockOnly")) return;
    ++g_seconds;
    for (const Step& step : tickSteps())
        if (step.when()) run(step);
}

void settingsChanged() {
    ++g_passes;
    for (const Step& step : settingsSteps())
        if (step.when()) run(step);
}

namespace Testing {
void setRunner(std::function<void(const Step&)> runner) { g_runner = std::move(runner); }
void setSeconds(qint64 s) { g_seconds = s; }
void setSystemWidgetShown(std::function<bool()> shown) { g_systemWidgetShown = std::move(shown); }
void setLoginItemWriter(std::function<bool(bool)> writer) { g_loginWriter = std::move(writer); }
bool loginItemBusy() { return g_loginRequested.has_value(); }
void setCapsReader(std::function<std::optional<bool>()> reader) { g_capsReader = std::move(reader); }
void checkCaps() { checkCapsLock(); }
int passes() { return g_passes; }
} // namespace Testing

} // namespace Services
