#pragma once

#include "platform/camera/CameraUsage.h"
#include "platform/camera/CameraWatch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

// Watches whether another program has a camera open, lights the header's camera button while one
// does and, when armed, alerts (or offers to close the program that holds it).
class CameraGuard : public QObject {
    Q_OBJECT
public:
    // A regular application as the guard names it.
    struct App {
        qint64 pid = 0;
        QString name;
        QList<WId> windows;
    };
    // One look at the cameras, taken on a worker.
    struct Sighting {
        bool live = false;
        std::optional<App> holder; // the regular application of the first process holding one
        std::optional<App> front;  // the application in front, other than ours
    };
    struct Sources {
        // Blocking; runs on the guard's worker.
        std::function<Sighting()> look;
        // Asks the application to quit (a close request to its windows).
        std::function<void(const App&)> quit;
        // What tells when a camera was opened or closed; none: only poll() looks.
        std::function<CameraWatch*(QObject* parent)> watch;
    };
    // The system's: /proc for the cameras (these devices), the window manager for the applications.
    static Sources standard(const CameraUsage::Options& cameras = {});

    static CameraGuard& shared();
    explicit CameraGuard(Sources sources, QObject* parent = nullptr);

    // Takes a look on the worker and reacts to a change when it comes back; a poll while the last
    // look is still running is dropped.
    void poll();
    // While wanted and the devices can be watched, a look is taken whenever a camera is opened or
    // closed (and once at the start), so poll() is needed only when watching() is false.
    void setWanted(bool wanted);
    bool watching() const { return m_watch && m_watch->active(); }

    // Another application is using the camera.
    bool live() const { return m_live; }
    // Inverts "cameraGuard" and says so on the island.
    static void toggleArmed();

signals:
    void liveChanged(bool live);
    // A look came back and was applied (tests).
    void looked();

private:
    void look(bool prompted);
    void touched();
    void apply(const Sighting& seen);
    Sources m_sources;
    QThreadPool m_pool;
    CameraWatch* m_watch = nullptr;
    QTimer* m_again = nullptr;
    bool m_busy = false;
    bool m_pending = false;
    bool m_live = false;
};
