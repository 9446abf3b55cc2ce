#include "platform/x11/ScreenColormap.h"

#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace ScreenColormap {

namespace {

class Watch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::PlatformSurface) return false;
        if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated)
            return false;
        if (auto* window = qobject_cast<QWindow*>(watched); window && window->isTopLevel())
            X11::useDefaultColormap(window->winId());
        return false;
    }
};

} // namespace

void watch() {
    static bool installed = false;
    if (installed || !qApp || !X11::available()) return;
    installed = true;
    static Watch filter;
    qApp->installEventFilter(&filter);
    // Windows made before the watch began.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle()) X11::useDefaultColormap(window->winId());
}

} // namespace ScreenColormap
