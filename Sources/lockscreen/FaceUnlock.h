#pragma once

#include "lockscreen/FacePrints.h"
#include "platform/session/Secret.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

class FrameSource;
class QTimer;
class ScreenLock;
class SystemSleep;

// Unlocks the screen for an enrolled face, typing the stored login password. Its state lives in
// "faceUnlock.enabled", "faceUnlock.hasPassword", "faceUnlock.threshold" and the keyring, outside
// the settings table. The engine owns the one camera session: frames come at most four a second,
// are analysed on its own worker and acted on here, on the main thread, by the current mode.
class FaceUnlock : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, Enroll, Test, Unlock, Watch };
    static QString modeName(Mode m);

    static FaceUnlock& shared();
    ~FaceUnlock() override;

    // Where frames come from; the default camera unless replaced (before the first run).
    void setFrameSource(std::function<std::unique_ptr<FrameSource>()> make);
    // Takes the password in place of the key typing (tests). Unset, the keys go to the screen
    // locker through XTest.
    void setTyper(std::function<void(const QString& password)> type);
    // The lock source and logind's sleep word to follow instead of the system's (before start).
    void observe(ScreenLock& lock, SystemSleep& sleep);
    // Where the stored password is read from (the keyring by default); called on a worker, it
    // gives the bytes or none with the keyring's status.
    using PasswordReader = std::function<std::optional<Secret>(bool interactive, int* status)>;
    void setPasswordReader(PasswordReader read);
    // What the poll while locked reads: seconds since the last input, and whether the displays are
    // off (none: unknown). The X server's by default.
    void setInputProbes(std::function<double()> idle, std::function<std::optional<bool>()> displaysOff);
    // What opens the setup window (the note after a saved password failed at the lock screen).
    void setSetupOpener(std::function<void()> open);

    // Loads the face prints and follows screen locking and display sleep.
    void start();

    enum class SaveResult {
        Saved,     // checked, stored and read back
        Rejected,  // not the login password
        NotStored, // the right password, but the keyring could not keep it; the earlier item stays
        Unchecked, // the login password could not be checked at all
    };
    // Checks the text as the login password off the main thread (PAM waits after a wrong one), then
    // stores it in the keyring and reads it back. "faceUnlock.hasPassword" is set only when all
    // of that worked. `done` runs on the main thread.
    void savePassword(const QString& password, std::function<void(SaveResult)> done);
    static QString saveNote(SaveResult result);

    // Privacy mode: lock the screen when the user leaves or a stranger looks.
    bool privacy() const;
    // Switches privacy mode; without an enrolled face it stays off and the setup window opens.
    void togglePrivacy();

    // "faceUnlock.enabled" and "faceUnlock.hasPassword" on, and prints to compare with.
    bool ready() const;
    Mode mode() const { return m_mode; }
    int enrolled() const { return m_enrolled; }
    std::optional<float> lastDistance() const { return m_lastDistance; }
    bool faceSeen() const { return m_faceSeen; }
    const QList<FacePrints::Print>& references() const { return m_references; }

    // Runs the camera in that mode until `seconds` from now (retargets a run under way).
    void run(Mode mode, double seconds);
    void stopCamera();
    // The smallest distance from the print to the references (+inf with none).
    float distance(const FacePrints::Print& print) const { return FacePrints::nearest(print, m_references); }
    // The match limit, from the stored setting through the clamp.
    static float threshold();
    // Whether the screen is really locked: the login session says so or a locker's own window covers
    // it (a running screen saver alone is no lock).
    static bool screenLocked();
    // Seconds since the last keyboard or pointer input; +inf when that cannot be read.
    static double idleSeconds();

    // One analysed frame, on the main thread: the widest face's print (if any) and the kept faces.
    void handle(const std::optional<FacePrints::Print>& print, const QList<QRectF>& faces);

    // The lock lifecycle, run by the lock source, logind and the poll while locked.
    void locked();
    void checkInput();
    void woke();
    void displaysSlept();
    void unlocked();
    // Resumes the privacy watch when privacy mode is on.
    void watch();
    bool holdsPassword() const { return m_password.has_value(); }

    // The lock screen's part: the password held from lock to unlock, and the unlock run.
    void beginUnlock(const QString& password, double seconds);
    void beginUnlock(Secret password, double seconds);
    // Arms typing (the face was away, input at the lock screen, the displays woke).
    void arm() { m_armed = true; }
    bool armed() const { return m_armed; }
    // Learns from the near misses of this lock and forgets the password.
    void endUnlock();
    // Removes face unlock entirely: prints, password, settings. The log stays.
    void remove();

    void log(const QString& message) const;

signals:
    void privacyChanged(bool on);
    void changed();

private:
    FaceUnlock();
    void finishEnroll();
    void learn();
    void unlockStep(const std::optional<FacePrints::Print>& print, const QDateTime& now);
    void startCapture();
    void typePassword();
    void typed(quint64 lock);
    void rejected();
    void readForLock(quint64 lock);
    double idleNow() const;

    Mode m_mode = Mode::Idle;
    int m_enrolled = 0;
    std::optional<float> m_lastDistance;
    bool m_faceSeen = false;
    QList<FacePrints::Print> m_references;

    QList<FacePrints::Print> m_candidates;
    std::optional<Secret> m_password;
    QDateTime m_lockedAt;
    QTimer* m_poll = nullptr;
    std::optional<bool> m_displaysOff;
    // Counts locks and unlocks: work that finishes late belongs to the lock it started in.
    quint64 m_lockCount = 0;
    // A saved password failed at this lock screen; said once the screen is unlocked.
    bool m_tellRejected = false;
    bool m_armed = false;
    QDateTime m_typedAt;
    QList<FacePrints::NearMiss> m_nearMisses;
    std::optional<QDateTime> m_noFaceSince;
    int m_hits = 0;
    QDateTime m_stopAt;
    QDateTime m_lastLog;

    std::function<std::unique_ptr<FrameSource>()> m_makeSource;
    std::function<void(const QString&)> m_type;
    ScreenLock* m_lock = nullptr;
    QList<QMetaObject::Connection> m_observers;
    PasswordReader m_readPassword;
    std::function<double()> m_idle;
    std::function<std::optional<bool>()> m_displaysOffProbe;
    std::function<void()> m_openSetup;
    std::unique_ptr<FrameSource> m_source;
    bool m_capturing = false;
    bool m_noCamera = false;
    QThread m_worker;
    std::unique_ptr<QObject> m_workerContext;
};
