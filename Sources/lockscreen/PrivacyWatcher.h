#pragma once

#include "lockscreen/FacePrints.h"
#include "lockscreen/FaceUnlock.h"
#include "lockscreen/PrivacyWatch.h"

#include <QObject>
#include <QRectF>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

class CameraFeed;
class SessionLocker;

// Privacy mode: while it is on and the screen is unlocked, the engine's camera runs in its watch
// mode and every analysed frame goes to a PrivacyWatch; on its verdict the session is locked. It
// starts off at every launch and is never saved.
class PrivacyWatcher : public QObject {
    Q_OBJECT
public:
    // The shared engine, the session locker and the screen lock's signals.
    static PrivacyWatcher& shared();

    struct Hooks {
        // Whether the screen is locked now (no watching then).
        std::function<bool()> screenLocked;
        // Opens the face-unlock setup window.
        std::function<void()> showSetup;
    };
    PrivacyWatcher(FaceUnlock& engine, SessionLocker& locker, CameraFeed& feed, Hooks hooks, QObject* parent = nullptr);
    ~PrivacyWatcher() override;

    // A watch with no picture at all after this long says so: it would never lock.
    static constexpr double kNoPictureSeconds = 3;
    // One watch lasts as long as privacy mode, in practice.
    static constexpr double kWatchSeconds = 31536000;

    bool on() const { return m_on; }
    bool watching() const { return m_watching; }
    // Whether the watch's last frame gave a print: the engine does not see the watch's frames.
    bool faceSeen() const { return m_faceSeen; }
    // Switches privacy mode; without an enrolled face it stays off and the setup window opens.
    void toggle();
    // Starts a fresh watch when privacy mode is on, the camera idle and the screen unlocked.
    void watch();
    // One analysed frame of the watch.
    void watched(const std::optional<FacePrints::Print>& print, const QList<QRectF>& faces);

public slots:
    void screenLocked();
    // The watch resumes a second later.
    void screenUnlocked();

signals:
    void changed(bool on);
    // A frame of the watch was judged.
    void frameJudged();

private:
    void engineChanged();
    void stopWatching();
    void lockNow(const QString& reason, const QString& details);

    FaceUnlock& m_engine;
    SessionLocker& m_locker;
    CameraFeed& m_feed;
    Hooks m_hooks;
    PrivacyWatch m_watch;
    bool m_on = false;
    bool m_watching = false;
    bool m_faceSeen = false;
    bool m_lockAsked = false;
    FaceUnlock::Mode m_lastMode = FaceUnlock::Mode::Idle;
    // Counts the watches, so work of an earlier one is known when it comes back late.
    quint64 m_generation = 0;
    QThread m_worker;
    std::unique_ptr<QObject> m_workerContext;
};
