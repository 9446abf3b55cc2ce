#include "lockscreen/FaceUnlock.h"

#include "lockscreen/FaceLog.h"
#include "lockscreen/FaceScan.h"
#include "lockscreen/PrivacyWatcher.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/FrameSource.h"
#include "platform/IdleTime.h"
#include "platform/Keychain.h"
#include "platform/ScreenLock.h"

#include <QFile>
#include <QtConcurrent>

#include <cmath>
#include <limits>

namespace {
const QString kEnabled = QStringLiteral("faceUnlock.enabled");
const QString kHasPassword = QStringLiteral("faceUnlock.hasPassword");
const QString kThreshold = QStringLiteral("faceUnlock.threshold");
const QString kPasswordItem = QStringLiteral("faceUnlock.password");
constexpr int kEnrolFrames = 12;
// Learning takes only looks this close to the threshold: the unlock step records near misses up
// to 0.85, which would let a stranger's try followed by a password unlock become a reference.
constexpr float kLearnBand = 0.05f;
} // namespace

QString FaceUnlock::modeName(Mode m) {
    switch (m) {
    case Mode::Idle: return QStringLiteral("idle");
    case Mode::Enroll: return QStringLiteral("enroll");
    case Mode::Test: return QStringLiteral("test");
    case Mode::Unlock: return QStringLiteral("unlock");
    case Mode::Watch: return QStringLiteral("watch");
    }
    return {};
}

FaceUnlock& FaceUnlock::shared() {
    static FaceUnlock* instance = new FaceUnlock;
    return *instance;
}

FaceUnlock::FaceUnlock() : m_makeSource([] { return FrameSource::camera(); }) {
    m_worker.setObjectName(QStringLiteral("zorbel.faceunlock"));
}

FaceUnlock::~FaceUnlock() {
    if (m_source) m_source->stop();
    m_worker.quit();
    m_worker.wait();
}

void FaceUnlock::setFrameSource(std::function<std::unique_ptr<FrameSource>()> make) { m_makeSource = std::move(make); }

void FaceUnlock::setTyper(std::function<void(const QString&)> type) { m_type = std::move(type); }

void FaceUnlock::start() {
    m_references = FacePrints::load();
    log(QStringLiteral("loaded %1 face prints").arg(m_references.size()));
    emit changed();
}

// An unchecked password is never stored: it would be typed at the lock screen.
bool FaceUnlock::savePassword(const QString&) { return false; }

bool FaceUnlock::privacy() const { return PrivacyWatcher::shared().on(); }

void FaceUnlock::togglePrivacy() { PrivacyWatcher::shared().toggle(); }

bool FaceUnlock::ready() const {
    const Defaults& d = Defaults::shared();
    return d.boolValue(kEnabled) && d.boolValue(kHasPassword) && !m_references.isEmpty();
}

float FaceUnlock::threshold() {
    const Defaults& d = Defaults::shared();
    return FacePrints::clampThreshold(d.hasStored(kThreshold) ? std::optional(d.doubleValue(kThreshold))
                                                              : std::nullopt);
}

bool FaceUnlock::screenLocked() { return ScreenLock::shared().lockedHint(); }

double FaceUnlock::idleSeconds() { return IdleTime::seconds().value_or(std::numeric_limits<double>::infinity()); }

void FaceUnlock::log(const QString& message) const { FaceLog::append(message, Clock::current().now()); }

void FaceUnlock::run(Mode mode, double seconds) {
    m_mode = mode;
    m_hits = 0;
    m_stopAt = Clock::current().now().addMSecs(qint64(seconds * 1000));
    if (mode == Mode::Enroll) {
        m_candidates.clear();
        m_enrolled = 0;
    }
    emit changed();
    if (mode == Mode::Idle) return;
    startCapture();
    if (mode == Mode::Unlock)
        log(QStringLiteral("camera %1 for %2 s")
                .arg(m_capturing ? QStringLiteral("running") : QStringLiteral("not running"))
                .arg(qint64(seconds)));
}

void FaceUnlock::startCapture() {
    if (m_capturing) return;
    if (!m_source && m_makeSource) m_source = m_makeSource();
    if (!m_worker.isRunning()) {
        m_workerContext = std::make_unique<QObject>();
        m_workerContext->moveToThread(&m_worker);
        m_worker.start();
    }
    QObject* worker = m_workerContext.get();
    // The gate lives with the delivering thread: frames are dropped there before any conversion.
    auto gate = std::make_shared<FrameGate>();
    const bool opened = m_source && m_source->start([this, worker, gate](CameraFrameRef frame) {
        if (!gate->admit(Clock::current().monotonicNsecs())) return;
        QMetaObject::invokeMethod(worker, [this, frame] {
            FaceScan::Result r = FaceScan::scan(frame->grey());
            QMetaObject::invokeMethod(
                this, [this, r = std::move(r)] { handle(r.print, r.faces); }, Qt::QueuedConnection);
        });
    });
    if (!opened) {
        // The mode stays as set; no frames come until something stops the camera.
        log(QStringLiteral("no camera"));
        return;
    }
    m_capturing = true;
}

void FaceUnlock::stopCamera() {
    m_mode = Mode::Idle;
    m_faceSeen = false;
    if (m_source && m_capturing) m_source->stop();
    m_capturing = false;
    emit changed();
}

void FaceUnlock::handle(const std::optional<FacePrints::Print>& print, const QList<QRectF>& faces) {
    if (m_mode == Mode::Idle) return;
    const QDateTime now = Clock::current().now();
    if (now >= m_stopAt) {
        // The privacy watch, when there is one, resumes from here.
        stopCamera();
        return;
    }
    m_faceSeen = print.has_value();
    switch (m_mode) {
    case Mode::Enroll:
        // A frame with a second face could enrol someone else.
        if (print && faces.size() <= 1) {
            m_candidates << *print;
            m_enrolled = int(m_candidates.size());
            if (m_candidates.size() >= kEnrolFrames) finishEnroll();
        }
        break;
    case Mode::Test: m_lastDistance = print ? std::optional(distance(*print)) : std::nullopt; break;
    case Mode::Unlock: unlockStep(print, now); break;
    case Mode::Watch:
    case Mode::Idle: break;
    }
    emit changed();
}

void FaceUnlock::unlockStep(const std::optional<FacePrints::Print>& print, const QDateTime& now) {
    const float thr = threshold();
    if (!m_lastLog.isValid() || m_lastLog.msecsTo(now) > 1000) {
        m_lastLog = now;
        QString line = print ? QString::asprintf("face %.3f (needs \u2264 %.3f)", double(distance(*print)), double(thr))
                             : QStringLiteral("no face");
        line += QStringLiteral(", armed ") + (m_armed ? "true" : "false") + QStringLiteral(", ") +
                QString::asprintf("idle %.1f s", idleSeconds());
        log(line);
    }
    if (!print) {
        m_hits = 0;
        if (!m_noFaceSince)
            m_noFaceSince = now;
        else if (m_noFaceSince->msecsTo(now) > 3000)
            m_armed = true;
        return;
    }
    m_noFaceSince.reset();
    const float e = distance(*print);
    if (e > thr && e <= FacePrints::kNearMissLimit) {
        m_nearMisses << FacePrints::NearMiss{*print, now};
        while (m_nearMisses.size() > 6) m_nearMisses.removeFirst();
    }
    if (!m_armed) return;
    if (e > thr) {
        m_hits = 0;
        return;
    }
    ++m_hits;
    const bool guardPassed = !m_typedAt.isValid() || m_typedAt.msecsTo(now) > 15000;
    if (m_hits >= 3 && m_password && guardPassed) {
        m_typedAt = now;
        const QString password = *m_password;
        stopCamera();
        // The typing itself is the lock screen's; without it nothing is typed.
        if (m_type) m_type(password);
    }
}

void FaceUnlock::beginUnlock(const QString& password, double seconds) {
    m_password = password;
    m_armed = false;
    m_noFaceSince.reset();
    m_typedAt = QDateTime();
    m_nearMisses.clear();
    run(Mode::Unlock, seconds);
}

void FaceUnlock::endUnlock() {
    learn();
    m_password.reset();
    if (m_mode == Mode::Unlock) stopCamera();
}

void FaceUnlock::finishEnroll() {
    const float c = FacePrints::enrolmentThreshold(m_candidates);
    if (!FacePrints::store(m_candidates)) {
        stopCamera();
        return;
    }
    Defaults& d = Defaults::shared();
    d.set(kThreshold, double(c));
    d.set(kEnabled, true);
    m_references = m_candidates;
    run(Mode::Test, 20);
}

void FaceUnlock::learn() {
    const QList<FacePrints::NearMiss> misses = m_nearMisses;
    m_nearMisses.clear();
    const auto learned =
        FacePrints::learn(m_references, misses, Clock::current().now(), m_typedAt, threshold() + kLearnBand);
    if (!learned || !FacePrints::store(learned->references)) return;
    m_references = learned->references;
    log(QStringLiteral("learned %1 looks (%2 learned in all)").arg(learned->fresh).arg(learned->learned));
    emit changed();
}

void FaceUnlock::remove() {
    stopCamera();
    // The keychain blocks on its service: never on the main thread.
    (void)QtConcurrent::run([] { Keychain::set(kPasswordItem, QString()); });
    QFile::remove(FacePrints::defaultPath());
    m_references.clear();
    m_privacy = false;
    Defaults& d = Defaults::shared();
    d.remove(kEnabled);
    d.remove(kHasPassword);
    d.remove(kThreshold);
    m_password.reset();
    emit privacyChanged(false);
    emit changed();
}
