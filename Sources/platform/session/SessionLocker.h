#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class ScreenLock;

// Locks this login session: logind's LockSession first, then the desktop's own lockers in turn,
// each followed by a check that something really locked. logind answers LockSession with success
// even when no screen locker listens, and a locker's command may start and do nothing, so a request
// alone proves nothing: the session must report locked within kConfirmSeconds of it, or the next
// way is tried.
class SessionLocker : public QObject {
    Q_OBJECT
public:
    // logind on the system bus, then the lockers DesktopLockers finds, confirmed by
    // ScreenLock::shared().
    static SessionLocker& shared();

    // One way to lock: `request` asks and may block (it runs on a worker); false when the ask
    // failed, so the next way is tried at once.
    struct Way {
        QString name;
        std::function<bool()> request;
    };
    // The ways are fetched at each lock, so a locker installed meanwhile counts. `isLocked` reads
    // the session's current state on the main thread.
    SessionLocker(std::function<QList<Way>()> ways, std::function<bool()> isLocked, QObject* parent = nullptr);
    // A single way.
    SessionLocker(std::function<bool()> request, std::function<bool()> isLocked, QObject* parent = nullptr);

    static constexpr double kConfirmSeconds = 2;

    // Main thread. Nothing new starts while an earlier lock waits for its answer; the outcome is
    // signalled on a later turn, never inside this call.
    void lock();
    // The session reports locked; wired to the lock source's signal.
    void sessionLocked();

    bool waiting() const { return m_waiting; }

signals:
    // The way that locked.
    void confirmed(const QString& by);
    // Nothing locked the screen: every way failed or none answered in time. `tried` names them.
    void failed(const QStringList& tried);

private:
    void attempt();
    void requestDone(bool ok);
    void next();
    void finish(bool locked);

    std::function<QList<Way>()> m_ways;
    std::function<bool()> m_isLocked;
    QList<Way> m_pending;
    QStringList m_tried;
    bool m_waiting = false;
    quint64 m_attempt = 0;
};
