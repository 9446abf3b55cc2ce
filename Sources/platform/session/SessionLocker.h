#pragma once

#include <QObject>
#include <functional>

class ScreenLock;

// Locks this login session: logind's LockSession, then a check that something really locked. logind
// answers LockSession with success even when no screen locker listens, so the call alone proves
// nothing: the session must report locked (LockedHint or the screen saver) within kConfirmSeconds.
class SessionLocker : public QObject {
    Q_OBJECT
public:
    // logind on the system bus, confirmed by ScreenLock::shared().
    static SessionLocker& shared();

    // `request` asks for the lock and blocks (it runs on a worker); false when the call failed.
    // `isLocked` reads the session's current state on the main thread.
    SessionLocker(std::function<bool()> request, std::function<bool()> isLocked, QObject* parent = nullptr);

    static constexpr double kConfirmSeconds = 2;

    // Main thread. Nothing new starts while an earlier lock waits for its answer; the outcome is
    // signalled on a later turn, never inside this call.
    void lock();
    // The session reports locked; wired to the lock source's signal.
    void sessionLocked();

    bool waiting() const { return m_waiting; }

signals:
    void confirmed();
    // Nothing locked the screen: the request failed or no locker answered in time.
    void failed();

private:
    void requestDone(bool ok);
    void finish(bool locked);

    std::function<bool()> m_request;
    std::function<bool()> m_isLocked;
    bool m_waiting = false;
    quint64 m_attempt = 0;
};
