#include "platform/session/SessionLocker.h"

#include "platform/base/Clock.h"
#include "platform/base/HandBack.h"
#include "platform/session/ScreenLock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>
#include <QtConcurrent>

namespace {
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
    static SessionLocker* instance = [] {
        ScreenLock& source = ScreenLock::shared();
        auto* locker = new SessionLocker(logindLock, [&source] { return source.isLocked(); });
        QObject::connect(&source, &ScreenLock::locked, locker, &SessionLocker::sessionLocked);
        return locker;
    }();
    return *instance;
}

SessionLocker::SessionLocker(std::function<bool()> request, std::function<bool()> isLocked, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_isLocked(std::move(isLocked)) {}

void SessionLocker::lock() {
    if (m_waiting) return;
    m_waiting = true;
    const quint64 attempt = ++m_attempt;
    // The deadline runs from the request, so a stalled bus cannot hold the answer back forever.
    Clock::current().after(kConfirmSeconds, this, [this, attempt] {
        if (m_waiting && attempt == m_attempt) finish(m_isLocked());
    });
    handBack(QtConcurrent::run(m_request), this, [this, attempt](bool ok) {
        if (attempt == m_attempt) requestDone(ok);
    });
}

void SessionLocker::requestDone(bool ok) {
    if (!m_waiting) return;
    if (!ok)
        finish(false);
    else if (m_isLocked())
        finish(true);
}

void SessionLocker::sessionLocked() {
    if (m_waiting) finish(true);
}

void SessionLocker::finish(bool locked) {
    m_waiting = false;
    if (locked)
        emit confirmed();
    else
        emit failed();
}
