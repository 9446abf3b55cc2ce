#include "platform/x11/Desktops.h"

#include "platform/x11/X11.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace Desktops {

namespace {
std::optional<quint32> rootCardinal(xcb_connection_t* c, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, X11::rootWindow(), property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const QList<uint32_t> values = X11::values32(reply, XCB_ATOM_CARDINAL);
    std::free(reply);
    if (values.isEmpty()) return std::nullopt;
    return values.first();
}
bool activeIsFullScreen(xcb_connection_t* c) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, X11::rootWindow(), X11::atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    const QList<uint32_t> active = X11::values32(reply, XCB_ATOM_WINDOW);
    std::free(reply);
    if (active.isEmpty() || active.first() == XCB_WINDOW_NONE) return false;
    reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, active.first(), X11::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
    const QList<uint32_t> states = X11::values32(reply, XCB_ATOM_ATOM);
    std::free(reply);
    return states.contains(X11::atom("_NET_WM_STATE_FULLSCREEN"));
}
} // namespace

std::optional<State> state() {
    xcb_connection_t* c = X11::connection();
    if (!c) return std::nullopt;
    const std::optional<quint32> count = rootCardinal(c, X11::atom("_NET_NUMBER_OF_DESKTOPS"));
    const std::optional<quint32> current = rootCardinal(c, X11::atom("_NET_CURRENT_DESKTOP"));
    if (!count || !current || *count == 0) return std::nullopt;
    return State{*count, *current, activeIsFullScreen(c)};
}

bool step(int delta) {
    xcb_connection_t* c = X11::connection();
    if (!c) return false;
    const xcb_atom_t current = X11::atom("_NET_CURRENT_DESKTOP");
    const std::optional<quint32> now = rootCardinal(c, current);
    const std::optional<quint32> count = rootCardinal(c, X11::atom("_NET_NUMBER_OF_DESKTOPS"));
    if (!now || !count) return false;
    const qint64 target = qint64(*now) + delta;
    if (target < 0 || target >= qint64(*count)) return false;

    X11::sendToRoot(c, X11::rootWindow(), X11::rootWindow(), current, {quint32(target), XCB_CURRENT_TIME});
    xcb_flush(c);
    return true;
}

} // namespace Desktops
