/*
 * Locks the session by trying one way after another until the lock state confirms it. lock()
 * fetches the ways and attempt() starts the first on a worker with a deadline beside it; the
 * worker's answer, the deadline or the lock signal then leads to finish() or, through next(), to
 * another attempt. m_waiting marks a lock in progress, and m_attempt numbers the attempts so that
 * late answers and timers of earlier ones are ignored.
 */
#include "platform/session/SessionLocker.h"

#include "platform/base/Clock.h"
#include "platform/base/HandBack.h"
#include "platform/process/DesktopLockers.h"
#include "platform/session/ScreenLock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>
#include <QtConcurrent>

namespace {
// True only says that logind replied without an error. The five-second limit is longer than
// kConfirmSeconds, so attempt() may have moved on by the time this returns; the late answer then
// no longer matches m_attempt.
bool logindLock() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "LockSession");
    // "auto" is logind's name for the caller's own session.
    call << qEnvironmentVariable("XDG_SESSION_ID", QStringLiteral("auto"));
    return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}
} // namespace

SessionLocker& SessionLocker::shared() {
    // Allocated once and never deleted, so the lock source's signal has a receiver for the rest of
    // the process.
    static SessionLocker* instance = [] {
        ScreenLock& source = ScreenLock::shared();
        const auto ways = [] {
            QList<Way> out{{QStringLiteral("the login session"), logindLock}};
            // Each locker is captured by value, because the request runs later on a worker, after
            // the loop variable is gone.
            for (const DesktopLockers::Locker& l : DesktopLockers::installed())
                out.append({l.name, [l] { return DesktopLockers::start(l); }});
            return out;
        };
        auto* locker = new SessionLocker(ways, [&source] { return source.isLocked(); });
        QObject::connect(&source, &ScreenLock::locked, locker, &SessionLocker::sessionLocked);
        return locker;
    }();
    return *instance;
}

SessionLocker::SessionLocker(std::function<QList<Way>()> ways, std::function<bool()> isLocked, QObject* parent)
    : QObject(parent), m_ways(std::move(ways)), m_isLocked(std::move(isLocked)) {}

SessionLocker::SessionLocker(std::function<bool()> request, std::function<bool()> isLocked, QObject* parent)
    : SessionLocker(
          [request] {
              return QList<Way>{{QString(), request}};
          },
          std::move(isLocked), parent) {}

void SessionLocker::lock() {
    if (m_waiting) return;
    m_waiting = true;
    m_pending = m_ways();
    m_tried.clear();
    attempt();
}

void SessionLocker::attempt() {
    // Reached only from lock() with no ways at all, since next() checks for an empty list first.
    // The queued call keeps the outcome out of lock() itself.
    if (m_pending.isEmpty()) {
        // Told on a later turn even when there was no way at all.
        const quint64 attempt = ++m_attempt;
        QMetaObject::invokeMethod(
            this,
            [this, attempt] {
                if (m_waiting && attempt == m_attempt) finish(false);
            },
            Qt::QueuedConnection);
        return;
    }
    // Taken off the list before it runs, so each way is tried at most once per lock.
    const Way way = m_pending.takeFirst();
    m_tried << way.name;
    const quint64 attempt = ++m_attempt;
    // The deadline runs from the request, so a stalled bus or locker cannot hold the answer back.
    Clock::current().after(kConfirmSeconds, this, [this, attempt] {
        if (!m_waiting || attempt != m_attempt) return;
        if (m_isLocked())
            finish(true);
        else
            next();
    });
    handBack(QtConcurrent::run(way.request), this, [this, attempt](bool ok) {
        if (attempt == m_attempt) requestDone(ok);
    });
}

// A request that succeeded while the screen is still unlocked does nothing here: the lock signal
// or the deadline decides.
void SessionLocker::requestDone(bool ok) {
    if (!m_waiting) return;
    if (m_isLocked())
        finish(true);
    else if (!ok)
        next();
}

void SessionLocker::next() {
    // Something may have locked meanwhile without a signal we saw.
    if (m_isLocked()) return finish(true);
    if (m_pending.isEmpty()) return finish(false);
    attempt();
}

void SessionLocker::sessionLocked() {
    if (m_waiting) finish(true);
}

// Raising m_attempt makes the timer and worker answer still under way stale. m_waiting is cleared
// before the signals, so a slot that asks waiting() gets false.
void SessionLocker::finish(bool locked) {
    m_waiting = false;
    ++m_attempt;
    const QString by = m_tried.isEmpty() ? QString() : m_tried.last();
    m_pending.clear();
    if (locked) {
        if (!by.isEmpty()) qInfo("The screen was locked by %s", qPrintable(by));
        emit confirmed(by);
    } else {
        qInfo("No screen locker responded (tried %s)", qPrintable(m_tried.join(QStringLiteral(", "))));
        emit failed(m_tried);
    }
}
