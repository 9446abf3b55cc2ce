#pragma once

#include <QDBusConnection>
#include <QFuture>
#include <QObject>
#include <QString>

// Whether the screen is locked, from one place for every listener: the login session's
// "LockedHint" (logind, system bus), the screen saver's "ActiveChanged" (session bus, the
// freedesktop name or GNOME's) and a locker's own window on screen (i3lock, xsecurelock; see
// LockerWindows). The screen counts as locked while any of them says so; `locked` and `unlocked` fire once per change
// of that combined state. The state found at start is where it begins and is not announced.
class ScreenLock : public QObject {
    Q_OBJECT
public:
    // The system and session buses of this login session, reached from a worker.
    static ScreenLock& shared();

    struct Buses {
        QDBusConnection logind;      // where org.freedesktop.login1 is
        QDBusConnection screensaver; // where org.freedesktop.ScreenSaver and org.gnome.ScreenSaver are
        // The login session's id; shared() takes XDG_SESSION_ID, else "auto" (the caller's own).
        QString session;
    };
    explicit ScreenLock(const Buses& buses, QObject* parent = nullptr);
    ~ScreenLock() override;

    bool isLocked() const { return m_hint || m_saver || m_gnome || m_locker; }
    // The login session's own word alone: a running screen saver is no lock.
    bool lockedHint() const { return m_hint; }
    // A real lock: the session's word or a locker's window, but not a screen saver that may only
    // blank the screen.
    bool secured() const { return m_hint || m_locker; }
    // A locker's window came or went; the first call only sets where the state begins.
    void setLockerShown(bool shown, bool fromSignal = true);
    // Follows the lockers' windows on the X server (main thread; shared() does this itself).
    void followLockers();
    // That word read now from logind on the system bus, blocking for at most a few seconds; false
    // without logind or the session.
    static bool readLockedHint();
    static bool readLockedHint(const QDBusConnection& logind, const QString& session);

signals:
    void locked();
    void unlocked();
    // Subscribing and the first reads are done (whether or not the services were there).
    void ready();

private:
    explicit ScreenLock(QObject* parent);
    // Subscribes and reads the first states; blocks on the buses, so it runs on a worker.
    void subscribe(Buses buses);
    enum class Source { Hint, Saver, Gnome, Locker };
    void apply(Source source, bool value, bool fromSignal);

private slots:
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&);
    void saverActiveChanged(bool active);
    void gnomeSaverActiveChanged(bool active);

private:
    QFuture<void> m_setup;
    bool m_hint = false;
    bool m_saver = false;
    bool m_gnome = false;
    bool m_locker = false;
    // A signal that came before the first read is newer than that read's answer.
    bool m_hintSeen = false;
    bool m_saverSeen = false;
    bool m_gnomeSeen = false;
    bool m_lockerSeen = false;
};
