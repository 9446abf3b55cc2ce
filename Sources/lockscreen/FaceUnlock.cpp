#include "lockscreen/FaceUnlock.h"

#include "core/Haptic.h"
#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "lockscreen/FaceLog.h"
#include "lockscreen/FaceScan.h"
#include "lockscreen/PrivacyWatcher.h"
#include "platform/base/Clock.h"
#include "platform/camera/FrameSource.h"
#include "platform/files/Defaults.h"
#include "platform/session/Keyring.h"
#include "platform/session/LoginPassword.h"
#include "platform/session/ScreenLock.h"
#include "platform/session/SystemSleep.h"
#include "platform/x11/DisplayPower.h"
#include "platform/x11/IdleTime.h"
#include "platform/x11/KeyTyper.h"

#include <QFile>
#include <QTimer>
#include <QtConcurrent>

#include <cstring>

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
// After Return, the locker has this long to end the lock before the password counts as wrong.
constexpr int kRejectedAfterMs = 3000;
// Spare keycodes stay mapped this long after Return, so the locker reads the keys with them.
constexpr int kRestoreAfterMs = 1000;
constexpr int kSecondPassMs = 400;

std::optional<Secret> keyringRead(bool interactive, int* status) {
    std::optional<Secret> value = Keyring::getSecret(kPasswordItem, interactive);
    *status = Keyring::lastStatus();
    return value;
}

const char* yesNo(bool b) { return b ? "true" : "false"; }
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

FaceUnlock::FaceUnlock() : m_makeSource([] { return FrameSource::camera(); }), m_readPassword(keyringRead) {
    m_worker.setObjectName(QStringLiteral("zorbel.faceunlock"));
}

FaceUnlock::~FaceUnlock() {
    if (m_source) m_source->stop();
    m_worker.quit();
    m_worker.wait();
}

void FaceUnlock::setFrameSource(std::function<std::unique_ptr<FrameSource>()> make) { m_makeSource = std::move(make); }

void FaceUnlock::setTyper(std::function<void(const QString&)> type) { m_type = std::move(type); }

void FaceUnlock::setPasswordReader(PasswordReader read) { m_readPassword = read ? std::move(read) : keyringRead; }

void FaceUnlock::setInputProbes(std::function<double()> idle, std::function<std::optional<bool>()> displaysOff) {
    m_idle = std::move(idle);
    m_displaysOffProbe = std::move(displaysOff);
}

void FaceUnlock::setSetupOpener(std::function<void()> open) { m_openSetup = std::move(open); }

void FaceUnlock::observe(ScreenLock& lock, SystemSleep& sleep) {
    for (const auto& c : m_observers) disconnect(c);
    m_observers.clear();
    m_lock = &lock;
    m_observers << connect(&lock, &ScreenLock::locked, this, &FaceUnlock::locked)
                << connect(&lock, &ScreenLock::unlocked, this, &FaceUnlock::unlocked)
                << connect(&sleep, &SystemSleep::sleeping, this, &FaceUnlock::displaysSlept)
                << connect(&sleep, &SystemSleep::resumed, this, &FaceUnlock::woke);
}

void FaceUnlock::start() {
    m_references = FacePrints::load();
    log(QStringLiteral("loaded %1 face prints").arg(m_references.size()));
    if (!m_lock) observe(ScreenLock::shared(), SystemSleep::shared());
    emit changed();
    if (!ready()) return;
    // Once with the keyring allowed to ask, so a locked one is unlocked now rather than found
    // locked at the lock screen. The value is dropped (wiped) at once.
    (void)QtConcurrent::run([read = m_readPassword] {
        int status = 0;
        read(true, &status);
    });
}

QString FaceUnlock::saveNote(SaveResult result) {
    switch (result) {
    case SaveResult::Saved: return QStringLiteral("Saved in your keyring.");
    case SaveResult::Rejected: return QStringLiteral("That isn't your login password.");
    case SaveResult::NotStored: return QStringLiteral("Your keyring could not save it.");
    case SaveResult::Unchecked: return QStringLiteral("Your login password could not be checked.");
    }
    return {};
}

void FaceUnlock::savePassword(const QString& password, std::function<void(SaveResult)> done) {
    auto secret = std::make_shared<Secret>(Secret::fromText(password));
    (void)QtConcurrent::run([this, secret, done = std::move(done)] {
        SaveResult result = SaveResult::Unchecked;
        switch (LoginPassword::check(*secret)) {
        case LoginPassword::Verdict::Rejected: result = SaveResult::Rejected; break;
        case LoginPassword::Verdict::Unavailable: result = SaveResult::Unchecked; break;
        case LoginPassword::Verdict::Accepted: {
            // Stored only counts once it reads back the same: that is what the lock screen will read.
            bool kept = Keyring::setSecret(kPasswordItem, *secret);
            if (kept) {
                const std::optional<Secret> back = Keyring::getSecret(kPasswordItem, false);
                kept = back && back->size() == secret->size() &&
                       std::memcmp(back->data(), secret->data(), secret->size()) == 0;
            }
            result = kept ? SaveResult::Saved : SaveResult::NotStored;
            break;
        }
        }
        secret->wipe();
        QMetaObject::invokeMethod(
            this,
            [this, result, done] {
                if (result == SaveResult::Saved) {
                    Defaults::shared().set(kHasPassword, true);
                    m_tellRejected = false;
                    emit changed();
                }
                if (done) done(result);
            },
            Qt::QueuedConnection);
    });
}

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

bool FaceUnlock::screenLocked() {
    const FaceUnlock& face = shared();
    return (face.m_lock ? *face.m_lock : ScreenLock::shared()).secured();
}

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
                QString::asprintf("idle %.1f s", idleNow());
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
        stopCamera();
        if (Defaults::shared().boolValue(QStringLiteral("haptics.faceUnlock")))
            QMetaObject::invokeMethod(
                this, [] { Haptic::tap(); }, Qt::QueuedConnection);
        if (m_type) {
            m_type(QString::fromUtf8(m_password->data(), qsizetype(m_password->size())));
            typed(m_lockCount);
        } else {
            typePassword();
        }
    }
}

void FaceUnlock::beginUnlock(const QString& password, double seconds) {
    beginUnlock(Secret::fromText(password), seconds);
}

void FaceUnlock::beginUnlock(Secret password, double seconds) {
    m_password = std::move(password);
    m_armed = false;
    m_noFaceSince.reset();
    m_lockedAt = Clock::current().now();
    m_typedAt = QDateTime();
    m_nearMisses.clear();
    run(Mode::Unlock, seconds);
}

void FaceUnlock::endUnlock() {
    learn();
    m_password.reset();
    if (m_mode == Mode::Unlock) stopCamera();
}

double FaceUnlock::idleNow() const { return m_idle ? m_idle() : idleSeconds(); }

void FaceUnlock::locked() {
    ++m_lockCount;
    log(QStringLiteral("locked; ready ") + yesNo(ready()));
    if (m_mode == Mode::Watch) stopCamera();
    if (!ready()) return;
    readForLock(m_lockCount);
}

void FaceUnlock::readForLock(quint64 lock) {
    // Without asking: nobody could answer a keyring dialog behind the lock screen.
    (void)QtConcurrent::run([this, lock, read = m_readPassword] {
        int status = 0;
        auto value = std::make_shared<std::optional<Secret>>(read(false, &status));
        QMetaObject::invokeMethod(
            this,
            [this, lock, value, status] {
                // Unlocked (or locked again) meanwhile: this read belongs to no lock any more.
                if (lock != m_lockCount) return;
                if (!*value) {
                    log(QStringLiteral("password unreadable (keyring %1)").arg(status));
                    return;
                }
                m_displaysOff = m_displaysOffProbe ? m_displaysOffProbe() : DisplayPower::displaysOff();
                if (!m_poll) {
                    m_poll = new QTimer(this);
                    m_poll->setInterval(1000);
                    connect(m_poll, &QTimer::timeout, this, &FaceUnlock::checkInput);
                }
                m_poll->start();
                beginUnlock(std::move(**value), 60);
            },
            Qt::QueuedConnection);
    });
}

void FaceUnlock::checkInput() {
    // The displays' power level stands in for their wake and sleep notices.
    const std::optional<bool> off = m_displaysOffProbe ? m_displaysOffProbe() : DisplayPower::displaysOff();
    if (off && m_displaysOff && *off != *m_displaysOff) {
        m_displaysOff = off;
        if (*off)
            displaysSlept();
        else
            woke();
    }
    if (off) m_displaysOff = off;
    if (!m_password) return;
    const QDateTime now = Clock::current().now();
    if (m_lockedAt.msecsTo(now) <= 3000) return;
    if (m_typedAt.isValid() && m_typedAt.msecsTo(now) <= 15000) return;
    if (!(idleNow() < 1.2)) return;
    if (!m_armed) log(QStringLiteral("input at the lock screen; armed"));
    m_armed = true;
    if (m_mode != Mode::Unlock) run(Mode::Unlock, 30);
}

void FaceUnlock::woke() {
    const bool locked = screenLocked();
    log(QStringLiteral("woke; password %1, screen locked %2").arg(yesNo(m_password.has_value()), yesNo(locked)));
    if (!m_password || !locked) return;
    m_armed = true;
    run(Mode::Unlock, 30);
}

void FaceUnlock::displaysSlept() {
    if (m_mode == Mode::Unlock) stopCamera();
}

void FaceUnlock::unlocked() {
    ++m_lockCount;
    log(QStringLiteral("unlocked"));
    if (m_poll) m_poll->stop();
    m_displaysOff.reset();
    endUnlock();
    if (m_tellRejected) {
        m_tellRejected = false;
        HUD hud = HUD::message(QStringLiteral("faceid"), QStringLiteral("Face Unlock: the saved password didn't work"),
                               NamedColors::color(NamedColor::Orange));
        hud.action = [this] {
            if (m_openSetup) m_openSetup();
        };
        NotchModel::shared().flash(hud, 6);
    }
    QTimer::singleShot(1000, this, [this] {
        watch();
        if (privacy() && m_mode != Mode::Watch)
            log(QStringLiteral("privacy: not watching after unlock (mode %1, locked %2)")
                    .arg(modeName(m_mode), yesNo(screenLocked())));
    });
}

void FaceUnlock::watch() { PrivacyWatcher::shared().watch(); }

void FaceUnlock::typePassword() {
    auto keys = std::make_shared<KeyTyper>();
    const bool locked = screenLocked();
    log(QStringLiteral("typing; screen locked %1, accessibility %2").arg(yesNo(locked), yesNo(keys->canPost())));
    if (!locked || !keys->canPost()) return;
    // Only a locker holding the keyboard is sure to get every key; otherwise they could land in
    // whatever window has the focus.
    if (!keys->keyboardHeldElsewhere()) {
        log(QStringLiteral("typing: no locker holds the keyboard; nothing typed"));
        return;
    }
    KeyTyper::setTyping(true);
    // The first key wakes a locker that shows its password field only after a key.
    keys->tap(KeyTyper::Left);
    const quint64 lock = m_lockCount;
    QTimer::singleShot(kSecondPassMs, this, [this, keys, lock] {
        if (lock != m_lockCount || !m_password || !screenLocked() || !keys->keyboardHeldElsewhere()) {
            KeyTyper::setTyping(false);
            return;
        }
        // Every character gets its key first: half a password and Return would only be a failed
        // login.
        bool placed = true;
        const bool valid =
            m_password->forEachCodePoint([&](char32_t c) { placed = placed && keys->place(KeyTyper::keysymFor(c)); });
        const bool whole = valid && placed;
        if (!whole) {
            log(QStringLiteral("typing: a character of the password has no key; nothing typed"));
        } else {
            keys->neutralise();
            m_password->forEachCodePoint([&](char32_t c) { keys->tap(KeyTyper::keysymFor(c)); });
            keys->tap(KeyTyper::Return);
        }
        keys->sync();
        QTimer::singleShot(kRestoreAfterMs, this, [keys] {
            keys->restore();
            KeyTyper::setTyping(false);
        });
        if (whole) typed(lock);
    });
}

void FaceUnlock::typed(quint64 lock) {
    QTimer::singleShot(kRejectedAfterMs, this, [this, lock] {
        if (lock == m_lockCount && screenLocked()) rejected();
    });
}

void FaceUnlock::rejected() {
    // Typing it again would only add to the failed logins; face unlock waits for a new password.
    log(QStringLiteral("password rejected"));
    m_password.reset();
    if (m_mode == Mode::Unlock) stopCamera();
    Defaults::shared().set(kHasPassword, false);
    m_tellRejected = true;
    emit changed();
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
    // The keyring blocks on its service: never on the main thread.
    (void)QtConcurrent::run([] { Keyring::set(kPasswordItem, QString()); });
    QFile::remove(FacePrints::defaultPath());
    m_references.clear();
    Defaults& d = Defaults::shared();
    d.remove(kEnabled);
    d.remove(kHasPassword);
    d.remove(kThreshold);
    m_password.reset();
    emit privacyChanged(false);
    emit changed();
}
