#include "platform/x11/SaverWindow.h"

#include "platform/x11/X11.h"

#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace SaverWindow {

std::optional<WId> parseId(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qulonglong id =
        t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toULongLong(&ok, 16) : t.toULongLong(&ok, 10);
    // X ids are 29 bits; 0 is no window.
    if (!ok || id == 0 || id > 0x1fffffff) return std::nullopt;
    return WId(id);
}

std::optional<QSize> size(WId window) {
    xcb_connection_t* c = X11::connection();
    if (!c) return std::nullopt;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), nullptr), &std::free);
    if (!g) return std::nullopt;
    return QSize(g->width, g->height);
}

std::optional<QRect> onRoot(WId window) {
    xcb_connection_t* c = X11::connection();
    const std::optional<QSize> s = size(window);
    if (!c || !s) return std::nullopt;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xcb_window_t(window), X11::rootWindow(), 0, 0),
                                        nullptr),
        &std::free);
    if (!at) return std::nullopt;
    return QRect(QPoint(at->dst_x, at->dst_y), *s);
}

bool embed(QWidget* widget, WId window) {
    const std::optional<QSize> s = size(window);
    if (!s) return false;
    QWindow* foreign = QWindow::fromWinId(window);
    if (!foreign) return false;
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->winId();
    widget->windowHandle()->setParent(foreign);
    // The locker's window is sized in device pixels.
    const qreal ratio = widget->devicePixelRatioF();
    widget->setGeometry(0, 0, int(s->width() / ratio), int(s->height() / ratio));
    widget->show();
    return true;
}

} // namespace SaverWindow
