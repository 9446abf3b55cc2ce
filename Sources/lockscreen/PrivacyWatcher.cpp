#include "lockscreen/PrivacyWatcher.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "lockscreen/CameraFeed.h"
#include "lockscreen/FaceScan.h"
#include "lockscreen/FaceSetupWindow.h"
#include "platform/base/Clock.h"
#include "platform/session/ScreenLock.h"
#include "platform/session/SessionLocker.h"

#include <QCoreApplication>

#include <atomic>

namespace {

QColor orange() { return NamedColors::color(NamedColor::Orange); }

void flash(const QString& icon, const QString& text, QColor tint, double seconds) {
    NotchModel::shared().flash(HUD::message(icon, text, tint), seconds);
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

PrivacyWatcher& PrivacyWatcher::shared() {
    static PrivacyWatcher* instance = [] {
        auto* w = new PrivacyWatcher(FaceUnlock::shared(), SessionLocker::shared(), CameraFeed::shared(),
                                     {[] { return FaceUnlock::screenLocked(); }, [] { FaceSetup::show(); }},
                                     QCoreApplication::instance());
        ScreenLock& screen = ScreenLock::shared();
        QObject::connect(&screen, &ScreenLock::locked, w, &PrivacyWatcher::screenLocked);
        QObject::connect(&screen, &ScreenLock::unlocked, w, &PrivacyWatcher::screenUnlocked);
        return w;
    }();
    return *instance;
}

PrivacyWatcher::PrivacyWatcher(FaceUnlock& engine, SessionLocker& locker, CameraFeed& feed, Hooks hooks,
                               QObject* parent)
    : QObject(parent), m_engine(engine), m_locker(locker), m_feed(feed), m_hooks(std::move(hooks)) {
    m_worker.setObjectName(QStringLiteral("privacy watch"));
    m_lastMode = m_engine.mode();
    connect(&m_engine, &FaceUnlock::changed, this, &PrivacyWatcher::engineChanged);
    // Removing face unlock ends privacy mode too.
    connect(&m_engine, &FaceUnlock::privacyChanged, this, [this](bool on) {
        if (on || !m_on) return;
        m_on = false;
        stopWatching();
        emit changed(false);
    });
    connect(&m_locker, &SessionLocker::confirmed, this, [this] { m_lockAsked = false; });
    connect(&m_locker, &SessionLocker::failed, this, [this] {
        if (!m_lockAsked) return;
        m_lockAsked = false;
        // The watch has stopped, and nothing locked: the user must know the screen stayed open.
        flash(QStringLiteral("lock.open"), QStringLiteral("No screen locker responded"), orange(), 3);
    });
}

PrivacyWatcher::~PrivacyWatcher() {
    m_feed.setTaker(nullptr);
    m_worker.quit();
    m_worker.wait();
}

void PrivacyWatcher::toggle() {
    if (!m_on && m_engine.references().isEmpty()) {
        flash(QStringLiteral("faceid"), QStringLiteral("Needs Face Unlock"), orange(), 3);
        if (m_hooks.showSetup) m_hooks.showSetup();
        return;
    }
    m_on = !m_on;
    m_engine.log(QStringLiteral("Privacy mode ") + (m_on ? QStringLiteral("on") : QStringLiteral("off")));
    if (m_on)
        flash(QStringLiteral("lock.shield.fill"), QStringLiteral("Privacy Mode on"),
              NamedColors::color(NamedColor::Green), 1.5);
    else
        flash(QStringLiteral("lock.shield"), QStringLiteral("Privacy Mode off"), Qt::white, 1.5);
    emit m_engine.privacyChanged(m_on);
    emit changed(m_on);
    if (m_on)
        watch();
    else if (m_engine.mode() == FaceUnlock::Mode::Watch)
        m_engine.stopCamera();
}

void PrivacyWatcher::watch() {
    if (!m_on || m_engine.mode() != FaceUnlock::Mode::Idle) return;
    if (m_hooks.screenLocked && m_hooks.screenLocked()) return;
    m_watch = PrivacyWatch();
    m_engine.log(QStringLiteral("privacy: watching"));
    const quint64 generation = ++m_generation;
    m_watching = true;

    if (!m_worker.isRunning()) {
        m_workerContext = std::make_unique<QObject>();
        m_workerContext->moveToThread(&m_worker);
        m_worker.start();
    }
    // The frames come to the watch instead of the engine: it would only look at them for us. Late
    // and surplus frames are dropped as they arrive, before any conversion.
    auto gate = std::make_shared<FrameGate>();
    auto pictured = std::make_shared<std::atomic<bool>>(false);
    auto busy = std::make_shared<std::atomic<bool>>(false);
    QObject* worker = m_workerContext.get();
    m_feed.setTaker([this, worker, gate, pictured, busy, generation](const CameraFrameRef& frame) {
        pictured->store(true);
        if (busy->load() || !gate->admit(Clock::current().monotonicNsecs())) return;
        busy->store(true);
        QMetaObject::invokeMethod(worker, [this, frame, busy, generation] {
            FaceScan::Result r = FaceScan::scan(frame->grey());
            busy->store(false);
            QMetaObject::invokeMethod(
                this,
                [this, r = std::move(r), generation] {
                    if (m_watching && generation == m_generation) watched(r.print, r.faces);
                },
                Qt::QueuedConnection);
        });
    });
    Clock::current().after(kNoPictureSeconds, this, [this, pictured, generation] {
        if (!m_watching || generation != m_generation || pictured->load()) return;
        // No frame: the watch could never lock, while privacy mode reads as on.
        m_engine.log(QStringLiteral("privacy: no picture from the camera"));
        flash(QStringLiteral("video.slash"), QStringLiteral("The camera gives no picture"), orange(), 3);
    });
    m_engine.run(FaceUnlock::Mode::Watch, kWatchSeconds);
}

void PrivacyWatcher::watched(const std::optional<FacePrints::Print>& print, const QList<QRectF>& faces) {
    m_faceSeen = print.has_value();
    emit frameJudged();
    const std::optional<float> score = print ? std::optional(m_engine.distance(*print)) : std::nullopt;
    const bool turned = !faces.isEmpty() && PrivacyWatch::turned(faces.first());
    const PrivacyWatch::Verdict verdict =
        m_watch.update(faces, turned ? std::nullopt : score, FaceUnlock::threshold(), Clock::current().now());
    if (verdict.kind == PrivacyWatch::Verdict::Kind::Fine) return;

    QStringList widths;
    for (const QRectF& f : faces) widths << QString::asprintf("%.2f", f.width());
    const QString details = QStringLiteral("faces [") + widths.join(QLatin1Char(' ')) + QStringLiteral("], face ") +
                            (score ? QString::asprintf("%.3f", double(*score)) : QStringLiteral("none")) +
                            (turned ? QStringLiteral(" turned") : QString());
    if (verdict.locks())
        lockNow(verdict.reason, details);
    else
        m_engine.log(QStringLiteral("privacy: unsure, ") + details);
}

void PrivacyWatcher::lockNow(const QString& reason, const QString& details) {
    m_engine.log(QStringLiteral("privacy: ") + reason + QStringLiteral(", ") + details + QStringLiteral("; locking"));
    m_engine.stopCamera();
    m_lockAsked = true;
    m_locker.lock();
}

void PrivacyWatcher::screenLocked() {
    if (m_engine.mode() == FaceUnlock::Mode::Watch) m_engine.stopCamera();
}

void PrivacyWatcher::screenUnlocked() {
    Clock::current().after(1, this, [this] {
        watch();
        if (m_on && m_engine.mode() != FaceUnlock::Mode::Watch)
            m_engine.log(QStringLiteral("privacy: not watching after unlock (mode ") +
                         FaceUnlock::modeName(m_engine.mode()) + QStringLiteral(", locked ") +
                         boolText(m_hooks.screenLocked && m_hooks.screenLocked()) + QStringLiteral(")"));
    });
}

void PrivacyWatcher::engineChanged() {
    using Mode = FaceUnlock::Mode;
    const Mode before = m_lastMode;
    const Mode now = m_engine.mode();
    m_lastMode = now;
    // Stopped, locked, or replaced by another run: this watch is over.
    if (m_watching && now != Mode::Watch) stopWatching();
    // An enrolment or a test ended: the watch resumes once the engine has settled.
    if (now == Mode::Idle && (before == Mode::Enroll || before == Mode::Test))
        QMetaObject::invokeMethod(this, &PrivacyWatcher::watch, Qt::QueuedConnection);
}

void PrivacyWatcher::stopWatching() {
    if (!m_watching) return;
    m_watching = false;
    m_faceSeen = false;
    ++m_generation;
    m_feed.setTaker(nullptr);
}
