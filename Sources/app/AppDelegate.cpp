#include "app/AppDelegate.h"

#include "agents/AgentHook.h"
#include "agents/AgentTurns.h"
#include "agents/ClaudeLimits.h"
#include "app/HotKeys.h"
#include "app/InputMonitors.h"
#include "app/KnockWiring.h"
#include "app/LockCardFeeds.h"
#include "app/Services.h"
#include "app/ToolWiring.h"
#include "app/Workspace.h"
#include "calendar/CalendarMenu.h"
#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardClear.h"
#include "core/Alerts.h"
#include "core/NamedColor.h"
#include "desktop/BrightnessHUD.h"
#include "desktop/Knock.h"
#include "desktop/MenuBarHider.h"
#include "desktop/PointerFX.h"
#include "desktop/SpaceIsland.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "island/StatsHoverCard.h"
#include "island/VolumeHoverCard.h"
#include "lockscreen/CameraFeed.h"
#include "lockscreen/FaceUnlock.h"
#include "lockscreen/LockScreen.h"
#include "media/AppVolumes.h"
#include "media/NowPlaying.h"
#include "media/StreamGains.h"
#include "media/SystemMedia.h"
#include "media/VolumeBoost.h"
#include "monitors/BatteryDevices.h"
#include "monitors/BatteryMenu.h"
#include "monitors/LowPower.h"
#include "notifications/BannerMirror.h"
#include "platform/files/Defaults.h"
#include "platform/files/FolderChanges.h"
#include "platform/files/Support.h"
#include "platform/process/ScreenRecorder.h"
#include "platform/session/LauncherBadges.h"
#include "platform/x11/ScreenChanges.h"
#include "quicktools/emoji/EmojiTab.h"
#include "settings/SettingsActions.h"
#include "settings/SettingsData.h"
#include "settings/SettingsWindow.h"
#include "settings/Tour.h"
#include "trackers/ActivityOrb.h"
#include "trackers/ActivityTracker.h"
#include "trackers/FocusModes.h"
#include "ui/FirstPaint.h"
#include "ui/HoverCard.h"
#include "widgets/DesktopWidgets.h"

#include "platform/base/SerialQueue.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>
#include <QtConcurrent>

#include <cmath>

namespace {
constexpr int kRestoreWaitMs = 1000;
// Long enough to read a path.
constexpr double kSaveProblemSeconds = 5;
// The turn tracker reads transcripts on a serial queue of its own.
QThreadPool& agentTurnQueue() {
    static QThreadPool* pool = newSerialQueue();
    return *pool;
}
// Characters as a reader counts them (an emoji with its modifiers is one).
int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() > 0) ++n;
    return n;
}
} // namespace

AppDelegate& AppDelegate::delegate() {
    static AppDelegate* instance = new AppDelegate;
    return *instance;
}

AppDelegate::AppDelegate(QObject* parent) : QObject(parent), m(NotchModel::shared()) {}

void AppDelegate::createPanel() {
    registerHoverCards();
    // A picked emoji is typed through the clipboard's paste; the history does not keep it.
    EmojiTab::setPaste([](const QString& emoji) {
        Clip clip;
        clip.text = emoji;
        Clipboard::shared().paste(clip);
    });
    auto* panel = new NotchPanel(m);
    m_panel = panel;
}

void AppDelegate::registerHoverCards() {
    HoverCard::registerContent(QStringLiteral("stats"), [](QWidget* parent) { return new StatsHoverCard(parent); });
    HoverCard::registerContent(QStringLiteral("volume"), [](QWidget* parent) { return new VolumeHoverCard(parent); });
}

void AppDelegate::reportSaveFailures(Defaults& store, NotchModel& notch, QObject* context) {
    const auto show = [&notch](QString reason) {
        reason.replace(QDir::homePath() + '/', QStringLiteral("~/"));
        notch.flash(HUD::message(QStringLiteral("exclamationmark.triangle.fill"),
                                 QStringLiteral("Settings can't be saved: ") + reason,
                                 NamedColors::color(NamedColor::Orange)),
                    kSaveProblemSeconds);
    };
    QObject::connect(&store, &Defaults::saveFailed, context, show);
    if (!store.saveProblem().isEmpty()) show(store.saveProblem());
}

void AppDelegate::place() {
    auto* panel = static_cast<NotchPanel*>(m_panel);
    // The screen comes first: the largest island depends on it, and the frame must hold that island.
    if (!NotchPlacement::place(panel, m, NotchPlacement::kFrame)) return;
    const QSizeF frame = NotchPlacement::kFrame.expandedTo(m.maximumSize());
    if (frame != NotchPlacement::kFrame) NotchPlacement::place(panel, m, frame);
}

void AppDelegate::startAgentTurnPoller() {
    m_agentTurns = new QTimer(this);
    m_agentTurns->setInterval(2000);
    // The transcripts are read again only after one of them (or their folders) changed.
    auto* transcripts = new FolderChanges(TurnTracker::defaultRoot(), m_agentTurns);
    connect(m_agentTurns, &QTimer::timeout, this, [transcripts] {
        auto& d = Defaults::shared();
        if (d.hasStored("ai.sessionCost") && !d.boolValue("ai.sessionCost")) return;
        if (!transcripts->takeChanged()) return;
        (void)QtConcurrent::run(&agentTurnQueue(), [] { AgentTurns::shared().poll(); });
    });
    m_agentTurns->start();
}

QList<AppDelegate::Step> AppDelegate::launchSteps() {
    QPointer<AppDelegate> self(this);
    return {
        {"registerSettingDefaults",
         [this] {
             registerSettingDefaults();
             reportSaveFailures(Defaults::shared(), m, this);
         }},
        {"notchPanel",
         [this] {
             createPanel();
             place();
             m_panel->show();
         }},
        {"monitors",
         [this, self] {
             auto* screens = new ScreenChanges(this);
             connect(screens, &ScreenChanges::changed, this, [self] {
                 if (self) self->place();
             });
             connect(&m, &NotchModel::maximumSizeChanged, this, [self] {
                 if (self) self->place();
             });
             auto* monitors = new InputMonitors(static_cast<NotchPanel*>(m_panel), m, this);
             monitors->mouseMoved = [this](QPointF p) { m.mouseMoved(p); };
             KnockWiring::install(monitors->pointer());
             QString why;
             if (!monitors->start(&why)) qInfo("Pointer outside Lumbra's windows is not followed: %s", qPrintable(why));
         }},
        {"Services.start", [] { Services::shared().start(); }},
        {"AgentHook.start", [] { AgentHook::shared().start(); }},
        {"FaceUnlock.start",
         [] {
             // The note after a saved password failed at the lock screen opens the setup.
             FaceUnlock::shared().setSetupOpener(
                 [] { SettingsActions::run(QStringLiteral("Set Up Face Unlock"), QStringLiteral("faceUnlock")); });
             // One camera for the engine, its setup window's preview and the privacy watch.
             FaceUnlock::shared().setFrameSource([] { return CameraFeed::shared().wrap(FrameSource::camera()); });
             FaceUnlock::shared().start();
         }},
        {"SystemMedia.start",
         [this] {
             Workspace::install(); // the running applications, which SystemMedia asks about first
             connect(&SystemMedia::shared(), &SystemMedia::stateReported, this, [] { NowPlaying::shared().poll(); });
             SystemMedia::shared().start();
         }},
        {"FocusModes.start", [] { FocusModes::shared().start(); }},
        {"LockScreen.start", [] { LockScreen::start(); }},
        // A saver module under xsecurelock draws the lock screen from this feed.
        {"LockFeed.serve", [] { serveLockFeed(); }},
        {"SpaceIsland.start", [] { SpaceIsland::start(); }},
        {"BrightnessHUD.sync", [] { BrightnessHUD::sync(); }},
        {"DesktopWidgets.sync", [] { DesktopWidgets::sync(); }},
        {"Knock.sync", [] { Knock::shared().sync(); }},
        {"PointerFX.sync", [] { PointerFX::shared().sync(); }},
        {"MenuBarHider.sync", [] { MenuBarHider::shared().sync(); }},
        // Programs announce unread counts only as they change: listen from the start.
        {"LauncherBadges.start", [] { LauncherBadges::shared().start(); }},
        {"BannerMirror.sync", [] { BannerMirror::shared().sync(); }},
        {"AgentTurns.start", [this] { startAgentTurnPoller(); }},
        {"VolumeBoost.apply",
         [] {
             // Once the server is there and the volumes a crashed run left are put right, the
             // stored per-application levels and a boost kept from the last run apply again.
             StreamGains::shared().whenReady(&VolumeBoost::shared(), [] {
                 AppVolumes::shared().applyStored();
                 if (VolumeBoost::shared().level() > 1.005) VolumeBoost::shared().apply();
             });
         }},
        {"ClaudeLimits.watch", [] { ClaudeLimits::shared().watch(); }},
        {"LowPower.start", [] { LowPower::start(); }},
        {"ClipboardClear.start", [] { ClipboardClear::start(); }},
        {"BatteryMenu.sync", [] { BatteryMenu::shared().sync(); }},
        // The first minute check then has the accessories' levels to look at.
        {"BatteryDevices.refreshIfStale", [] { BatteryDevices::shared().refreshIfStale(); }},
        {"CalendarMenu.sync", [] { CalendarMenu::shared().sync(); }},
        {"ActivityOrb.sync", [] { ActivityOrb::sync(); }},
        {"NotchModel.watchMenus", [this] { m.watchMenus(); }},
        {"PointerFX.screens",
         [this] {
             const auto rebuild = [] {
                 if (PointerFX::shared().overlays().isEmpty()) return;
                 PointerFX::shared().tearDown();
                 PointerFX::shared().sync();
             };
             connect(new ScreenChanges(this), &ScreenChanges::changed, this, rebuild);
         }},
        {"ActivityTracker.sync", [] { ActivityTracker::shared().sync(); }},
        {"faceUnlockOnly",
         [this] {
             if (Defaults::shared().boolValue("faceUnlockOnly")) m.setHidden(true);
         }},
        {"Tools.install", [] { ToolWiring::install(); }},
        {"HotKeys.reload", [] { HotKeys::reload(); }},
        {"tick",
         [this] {
             m_tick = new QTimer(this);
             m_tick->setInterval(1000);
             connect(m_tick, &QTimer::timeout, this, [] { Services::shared().tick(); });
             m_tick->start();
             Services::shared().tick();
         }},
        {"Tour.startIfFirstLaunch",
         [] {
             if (!Defaults::shared().boolValue("faceUnlockOnly")) Tour::startIfFirstLaunch();
         }},
    };
}

void AppDelegate::applicationDidFinishLaunching(bool restAfterFirstFrame) {
    if (m_launched) return;
    m_launched = true;
    const QList<Step> steps = launchSteps();
    for (qsizetype i = 0; i < qMin<qsizetype>(kFirstFrameSteps, steps.size()); ++i) steps[i].run();
    const QList<Step> rest = steps.mid(kFirstFrameSteps);
    const auto runRest = [rest] {
        for (const Step& step : rest) step.run();
    };
    // A paused island is hidden by a later step: it must not show for a frame first.
    if (!restAfterFirstFrame || !m_panel || Defaults::shared().boolValue("faceUnlockOnly")) {
        runRest();
        return;
    }
    FirstPaint::then(m_panel, kFirstFrameWaitMs, this, runRest);
}

void AppDelegate::applicationWillTerminate() {
    if (m_terminated) return;
    m_terminated = true;
    AppVolumes::shared().stopAll();
    // The stream volumes we changed go back; what the server does not confirm in time stays in
    // the record for the next launch.
    StreamGains::shared().restoreAll(kRestoreWaitMs);
    QFile::remove(Support::dir(QString()) + "/agent.sock");
    SystemMedia::shared().terminate();
    // A recording in progress is finished properly, so its file is playable.
    ScreenRecorder::shared().stop();
    ActivityTracker::shared().save();
    // A sensor's buffer is switched off again.
    Knock::shared().tearDown();
}

bool AppDelegate::applicationShouldHandleReopen() {
    auto& d = Defaults::shared();
    if (!d.boolValue("faceUnlockOnly")) {
        SettingsWindow::show(std::nullopt);
        return false;
    }
    const int answer =
        Alerts::info("Face Unlock Only is on", "The notch and Lumbra's other features are paused. Turn them back on?",
                     {"Turn Back On", "Keep Paused"});
    if (answer == 1000) {
        d.set("faceUnlockOnly", false);
        m.setHidden(false);
    } else {
        SettingsWindow::show(QStringLiteral("faceUnlock"));
    }
    return false;
}

std::optional<AppDelegate::ShowRequest> AppDelegate::showRequest(const QUrl& url, bool enabled) {
    if (!enabled) return std::nullopt;
    return readShow(url, nullptr);
}

std::optional<AppDelegate::ShowRequest> AppDelegate::readShow(const QUrl& url, QString* why) {
    const auto refuse = [why](const QString& reason) -> std::optional<ShowRequest> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (url.host() != "show") return refuse(QStringLiteral("it is not a lumbra://show link"));
    const QUrlQuery query(url);
    const auto first = [&](const QString& name) -> std::optional<QString> {
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
            if (key == name) return value;
        return std::nullopt;
    };
    QStringList parts;
    for (const char* name : {"title", "message"}) {
        const QString v = first(name).value_or(QString());
        if (!v.isEmpty()) parts << v;
    }
    const QString text = parts.join(QStringLiteral(" — "));
    if (text.isEmpty()) return refuse(QStringLiteral("it has no title or message"));
    if (characterCount(text) > kMaxMessageLength || text.toUtf8().size() > kMaxMessageBytes)
        return refuse(QStringLiteral("its message is longer than %1 characters").arg(kMaxMessageLength));
    ShowRequest request{text, std::nullopt};
    if (auto duration = first("duration")) {
        bool ok = false;
        const double s = duration->toDouble(&ok);
        // The island model treats a duration that is not a finite positive number as absent.
        if (ok && std::isfinite(s) && s > 0) request.seconds = s;
    }
    return request;
}

std::optional<QString> AppDelegate::handOverURL(const QUrl& url, QString* why) {
    const auto request = readShow(url, why);
    if (!request) return std::nullopt;
    QString shortest =
        QStringLiteral("lumbra://show?message=") + QString::fromLatin1(QUrl::toPercentEncoding(request->text));
    if (request->seconds)
        shortest += QStringLiteral("&duration=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::number(
                                                       *request->seconds, 'g', QLocale::FloatingPointShortest)));
    return shortest;
}

void AppDelegate::openURLs(const QList<QUrl>& urls) {
    const bool enabled = Defaults::shared().boolValue("automation.showMessages");
    for (const QUrl& url : urls) {
        const auto request = showRequest(url, enabled);
        if (!request) continue;
        m.flash(HUD::message("message.fill", request->text, Qt::white), request->seconds);
    }
}

void AppDelegate::showSettings() { SettingsWindow::show(std::nullopt); }

void AppDelegate::showAbout() { SettingsWindow::show(QStringLiteral("about")); }

void AppDelegate::showTour() { Tour::start(); }
