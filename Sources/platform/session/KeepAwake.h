#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

// The desktop's "no idle display sleep" inhibition: the screen saver's Inhibit on the session bus,
// else logind's "idle" inhibitor on the system bus, else the X server's own saver and DPMS timers
// held back. Every request looks again which of them is there. Every call is asynchronous; the
// process ending releases what is held (the screen saver drops the cookies of a peer that leaves
// the bus, the logind descriptor closes with the process, the X server resumes the timers of a
// client that left), and quitting releases it first.
class KeepAwake : public QObject {
    Q_OBJECT
public:
    // The session and system buses, connected on a worker.
    static KeepAwake& shared();

    struct Buses {
        QDBusConnection screensaver; // where org.freedesktop.ScreenSaver is
        QDBusConnection logind;      // where org.freedesktop.login1 is
    };
    explicit KeepAwake(const Buses& buses, QObject* parent = nullptr);
    // One that asks no service: every hold is granted at once and nothing is sent, so a check of
    // the keep-awake rules neither touches the user's inhibitor nor needs a desktop to run on.
    static std::unique_ptr<KeepAwake> standIn(QObject* parent = nullptr);

    // False once a probe found none of the three; true while the first probe is out, since a hold
    // asked for meanwhile waits for it. Reads the cached answer only.
    bool available() const { return !m_probed || m_saverThere || m_logindThere || m_x11There || m_standIn; }
    bool probed() const { return m_probed; }
    // Asks the buses again which service is there, in the background.
    void probe();

    // One inhibition however often it is asked for; the answer comes later, after a fresh look at
    // which inhibitor is there.
    void hold();
    // A release before the answer releases as soon as the answer comes.
    void release();
    // The inhibition is in place.
    bool held() const { return m_held != Held::None; }

signals:
    void probeDone(bool available);
    // A hold that was still wanted could not be made.
    void failed();
    void heldChanged(bool held);

private:
    explicit KeepAwake(QObject* parent);
    void setBuses(const Buses& buses);
    void answerProbe(bool saver, bool logind);
    enum class Held { None, Saver, Logind, X11, StandIn };
    void releaseAtQuit();
    void inhibit();
    void inhibitWithLogind();
    void inhibitWithX11();
    void fail();
    void setHeld(Held how);
    // Whether something was held.
    bool releaseHeld();

    std::optional<Buses> m_buses;
    bool m_probed = false;
    bool m_probing = false;
    bool m_saverThere = false;
    bool m_logindThere = false;
    bool m_x11There = false;

    bool m_wanted = false;
    bool m_looking = false; // a request waits for the probe's answer
    bool m_asking = false;
    bool m_standIn = false;
    Held m_held = Held::None;
    uint m_cookie = 0;
    QDBusUnixFileDescriptor m_fd;
};
