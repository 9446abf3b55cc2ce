/*
 * Turns camera use into a live flag and, when armed, an alert on the island. A look starts from
 * poll() or from the watcher's signal, runs the blocking look source on a one-thread pool and
 * posts its Sighting back to the application's thread, where apply() compares it with the last
 * state. The flags m_busy and m_pending are changed there and not on the worker, so they have no
 * lock. setWanted() decides whether the watcher exists; poll() works without one.
 */
#include "tools/CameraGuard.h"

#include "core/NotchModel.h"
#include "platform/apps/RunningApps.h"
#include "platform/audio/Sounds.h"
#include "platform/camera/CameraUsage.h"
#include "platform/files/Defaults.h"
#include "platform/x11/WindowClose.h"

#include <QCoreApplication>
#include <QPointer>

#include <unistd.h>

namespace {

std::optional<CameraGuard::App> named(const RunningApps::App& app) {
    // Our own process gives none, so an alert doesn't name this program as the holder or as the
    // one in front.
    if (app.pid == qint64(::getpid())) return std::nullopt;
    return CameraGuard::App{app.pid, app.name, app.windows};
}

// The regular application a process belongs to: itself or the nearest parent with a window (a
// browser's camera is held by a helper process, the window by its parent).
std::optional<CameraGuard::App> applicationOf(qint64 pid) {
    // The search ends at the first ancestor with a window, even when that one is ours: named()
    // then gives none and no later ancestor is tried.
    for (qint64 p : RunningApps::ancestry(pid))
        if (const std::optional<RunningApps::App> app = RunningApps::withPid(p)) return named(*app);
    return std::nullopt;
}

} // namespace

CameraGuard::Sources CameraGuard::standard(const CameraUsage::Options& cameras) {
    Sources s;
    // The options are captured by value because the function outlives this call and runs later on
    // the worker.
    s.look = [cameras] {
        Sighting seen;
        const QList<qint64> pids = CameraUsage::holders(cameras);
        seen.live = !pids.isEmpty();
        if (!seen.live) return seen;
        // Holders are tried in order until one maps to an application. When none does, live is
        // still true and only the holder stays empty.
        for (qint64 pid : pids)
            if ((seen.holder = applicationOf(pid))) break;
        if (const std::optional<RunningApps::App> front = RunningApps::frontmost()) seen.front = named(*front);
        return seen;
    };
    s.quit = [](const App& app) { WindowClose::ask(app.windows); };
    s.watch = [pattern = cameras.devicePattern](QObject* parent) { return new CameraWatch(pattern, parent); };
    return s;
}

CameraGuard& CameraGuard::shared() {
    static CameraGuard* instance = new CameraGuard(standard(), QCoreApplication::instance());
    return *instance;
}

CameraGuard::CameraGuard(Sources sources, QObject* parent) : QObject(parent), m_sources(std::move(sources)) {
    m_pool.setMaxThreadCount(1);
}

void CameraGuard::poll() {
    if (m_busy) return;
    look(false);
}

void CameraGuard::setWanted(bool wanted) {
    if (!wanted) {
        // m_watch is cleared before the deletion starts, so watching() is already false while the
        // watcher goes away.
        delete std::exchange(m_watch, nullptr);
        return;
    }
    if (m_watch || !m_sources.watch) return;
    m_watch = m_sources.watch(this);
    // An inactive watcher is kept: a repeated setWanted(true) builds no second one, and watching()
    // stays false. A new try needs setWanted(false) first.
    if (!m_watch->active()) return;
    connect(m_watch, &CameraWatch::touched, this, &CameraGuard::touched);
    // A camera that was open before the watcher existed is found by this first look.
    touched();
}

// An open or close is never dropped: one that comes while a look runs is looked at after it.
void CameraGuard::touched() {
    if (m_busy) {
        // A flag, not a count: three touches during one look lead to one more look, which sees the
        // state after all of them.
        m_pending = true;
        return;
    }
    look(true);
}

void CameraGuard::look(bool prompted) {
    if (!m_sources.look) return;
    m_busy = true;
    QPointer<CameraGuard> self(this);
    // The worker gets its own copy of the look function. The guard may be gone when the result
    // arrives, so self is tested back on the application's thread.
    m_pool.start([self, look = m_sources.look, prompted] {
        const Sighting seen = look();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, seen, prompted] {
            if (!self) return;
            self->m_busy = false;
            self->apply(seen);
            emit self->looked();
            if (std::exchange(self->m_pending, false)) {
                self->look(true);
                return;
            }
            // The kernel reports an open just before the descriptor shows under /proc: a look
            // that saw nothing after one is taken once more a moment later.
            if (prompted && !seen.live && self->watching()) {
                // The timer is made once and restarted by later prompted looks. Its own look is
                // normally unprompted, so an idle camera isn't looked at again every second.
                if (!self->m_again) {
                    self->m_again = new QTimer(self);
                    self->m_again->setSingleShot(true);
                    self->m_again->setInterval(1000);
                    connect(self->m_again, &QTimer::timeout, self, [s = self.data()] {
                        if (s->m_busy)
                            s->m_pending = true;
                        else
                            s->look(false);
                    });
                }
                self->m_again->start();
            }
        });
    });
}

void CameraGuard::apply(const Sighting& seen) {
    // Only a change counts: ten looks at one open camera give one signal and one alert.
    if (seen.live == m_live) return;
    m_live = seen.live;
    emit liveChanged(m_live);
    Defaults& d = Defaults::shared();
    // The flag is stored and announced before this test, so it follows the camera while the guard
    // is off. Arming it with the camera already on gives no alert for that opening.
    if (!m_live || !d.boolValue("cameraGuard")) return;

    Sounds::play(d.contains("sound.other") ? d.string("sound.other").value_or(QString()) : QStringLiteral("Funk"));
    NotchModel& model = NotchModel::shared();
    // Block names the program that holds the camera, not whichever is in front; one without a
    // window to close gets the plain alert.
    if (d.string("cameraGuard.action") == QStringLiteral("Block") && seen.holder && !seen.holder->windows.isEmpty()) {
        const App app = *seen.holder;
        HUD hud = HUD::message(QStringLiteral("video.slash.fill"),
                               QStringLiteral("Camera on · click to quit ") +
                                   (app.name.isEmpty() ? QStringLiteral("the app") : app.name),
                               NamedColors::color(NamedColor::Red));
        // Holds copies, not the guard: the click may come up to 12 seconds later and acts on the
        // application seen at the alert.
        hud.action = [quit = m_sources.quit, app] {
            if (quit) quit(app);
        };
        model.flash(hud, 12);
        return;
    }
    QString text = QStringLiteral("Camera turned on");
    if (seen.front && !seen.front->name.isEmpty())
        text += QStringLiteral(" · ") + seen.front->name + QStringLiteral(" is in front");
    model.flash(HUD::message(QStringLiteral("video.fill"), text, NamedColors::color(NamedColor::Green)), 5);
}

void CameraGuard::toggleArmed() {
    Defaults& d = Defaults::shared();
    const bool armed = !d.boolValue("cameraGuard");
    d.set("cameraGuard", armed);
    NotchModel::shared().flash(
        armed ? HUD::message("video.slash.fill", "Camera Guard armed", NamedColors::color(NamedColor::Red))
              : HUD::message("video.fill", "Camera Guard off", Qt::white),
        1.5);
}
