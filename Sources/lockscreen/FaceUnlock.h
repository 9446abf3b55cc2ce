#pragma once

#include "lockscreen/FacePrints.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

class FrameSource;

// Unlocks the screen for an enrolled face, typing the stored login password. Its state lives in
// "faceUnlock.enabled", "faceUnlock.hasPassword", "faceUnlock.threshold" and the keychain, outside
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
    // What types the password at the lock screen. Unset, nothing is ever typed.
    void setTyper(std::function<void(const QString& password)> type);

    // Loads the face prints and follows screen locking and display sleep.
    void start();
    // Checks the login password and keeps it in the keychain. Returns false, storing nothing, when
    // it could not be checked; nothing can check it yet.
    bool savePassword(const QString& password);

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
    // Whether the login session says its screen is locked (a running screen saver alone is no lock).
    static bool screenLocked();
    // Seconds since the last keyboard or pointer input; +inf when that cannot be read.
    static double idleSeconds();

    // One analysed frame, on the main thread: the widest face's print (if any) and the kept faces.
    void handle(const std::optional<FacePrints::Print>& print, const QList<QRectF>& faces);

    // The lock screen's part: the password held from lock to unlock, and the unlock run.
    void beginUnlock(const QString& password, double seconds);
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

    bool m_privacy = false;
    Mode m_mode = Mode::Idle;
    int m_enrolled = 0;
    std::optional<float> m_lastDistance;
    bool m_faceSeen = false;
    QList<FacePrints::Print> m_references;

    QList<FacePrints::Print> m_candidates;
    std::optional<QString> m_password;
    bool m_armed = false;
    QDateTime m_typedAt;
    QList<FacePrints::NearMiss> m_nearMisses;
    std::optional<QDateTime> m_noFaceSince;
    int m_hits = 0;
    QDateTime m_stopAt;
    QDateTime m_lastLog;

    std::function<std::unique_ptr<FrameSource>()> m_makeSource;
    std::function<void(const QString&)> m_type;
    std::unique_ptr<FrameSource> m_source;
    bool m_capturing = false;
    bool m_noCamera = false;
    QThread m_worker;
    std::unique_ptr<QObject> m_workerContext;
};
