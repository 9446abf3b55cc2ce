/*
 * Waits kDelay after the window manager reports another current desktop, then flashes a HUD built
 * from what the Source callbacks say. The setting and the desktop count are checked before the
 * wait, while the full-screen state and the name are read after it, so the HUD shows where the
 * user ended up. The front application's name takes a detour through a worker thread before the
 * flash.
 */
#include "desktop/SpaceIsland.h"

#include "platform/base/Clock.h"
#include "platform/base/HandBack.h"
#include "platform/files/Defaults.h"
#include "platform/x11/RootPropertyWatch.h"

#include <QtConcurrent/QtConcurrentRun>

namespace SpaceIsland {

namespace {

Source& source() {
    static Source s;
    return s;
}

QObject* context() {
    // Never deleted, so the delayed task, the worker's result and the property watch have a
    // receiver until the process ends.
    static QObject* o = new QObject;
    return o;
}

void flash(const HUD& hud) { NotchModel::shared().flash(hud, kSeconds); }

} // namespace

void setSource(Source s) { source() = std::move(s); }

HUD hud(bool fullScreen, const QString& spaceName, const std::optional<QString>& frontmost) {
    if (fullScreen) {
        const QString name = frontmost && !frontmost->isEmpty() ? *frontmost : QStringLiteral("Full Screen");
        return HUD::message(QStringLiteral("arrow.up.left.and.arrow.down.right"), name, Qt::white);
    }
    return HUD::message(QStringLiteral("rectangle.on.rectangle"), spaceName, Qt::white);
}

void changed() {
    if (!Defaults::shared().boolValue(QStringLiteral("spaces.island"))) return;
    const Source& s = source();
    if (!s.count || s.count() < 2) return;
    Clock::current().after(kDelay, context(), [] {
        const Source& now = source();
        if (now.fullScreen && now.fullScreen()) {
            if (!now.frontmost) {
                flash(hud(true, {}, std::nullopt));
                return;
            }
            // QtConcurrent copies the callable for the worker, so a later setSource does not touch
            // the one being run.
            handBack(QtConcurrent::run(now.frontmost), context(),
                     [](std::optional<QString> app) { flash(hud(true, {}, app)); });
            return;
        }
        flash(hud(false, now.name ? now.name() : QStringLiteral("Desktop 1"), std::nullopt));
    });
}

void start() {
    static RootPropertyWatch* watch = nullptr;
    if (watch) return;
    watch = new RootPropertyWatch("_NET_CURRENT_DESKTOP", context());
    QObject::connect(watch, &RootPropertyWatch::changed, context(), [] { changed(); });
}

} // namespace SpaceIsland
