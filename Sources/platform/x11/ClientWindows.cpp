#include "platform/x11/ClientWindows.h"

#include "platform/x11/WindowControl.h"
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <unistd.h>

namespace ClientWindows {

namespace {

using X11::cardinals;

bool mapped(xcb_window_t w) {
    xcb_connection_t* c = X11::connection();
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return viewable;
}

std::optional<QRect> frame(xcb_window_t w) { return WindowControl::frame(w); }

bool shaped(xcb_window_t w) {
    xcb_connection_t* c = X11::connection();
    xcb_shape_query_extents_reply_t* r = xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, w), nullptr);
    const bool yes = r && r->bounding_shaped;
    std::free(r);
    return yes;
}

} // namespace

QList<QRect> stacked() {
    QList<QRect> out;
    if (!X11::available()) return out;
    const QList<uint32_t> list = cardinals(X11::rootWindow(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    const uint32_t self = uint32_t(getpid());
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const QList<uint32_t> pid = cardinals(*it, "_NET_WM_PID", XCB_ATOM_CARDINAL, 1);
        if (!pid.isEmpty() && pid.first() == self) continue;
        if (!mapped(*it)) continue;
        if (const auto r = frame(*it)) out << *r;
    }
    return out;
}

Hidden hideOwn() {
    Hidden hidden;
    if (!X11::available()) return hidden;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible() || !w->handle()) continue;
        const WId id = w->winId();
        Hidden::Window saved{id, std::nullopt};
        if (shaped(xcb_window_t(id))) saved.shape = X11::boundingShape(id);
        X11::setBoundingShape(id, QList<QRect>{});
        hidden.windows << saved;
    }
    xcb_flush(X11::connection());
    return hidden;
}

void restore(const Hidden& hidden) {
    if (!X11::available()) return;
    for (const Hidden::Window& w : hidden.windows) X11::setBoundingShape(w.id, w.shape);
    xcb_flush(X11::connection());
}

} // namespace ClientWindows
