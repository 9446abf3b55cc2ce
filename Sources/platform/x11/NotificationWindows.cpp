#include "platform/x11/NotificationWindows.h"

#include "platform/x11/X11.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

QList<uint32_t> children(xcb_connection_t* c, uint32_t window) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    if (!tree) return {};
    const xcb_window_t* ids = xcb_query_tree_children(tree.get());
    return QList<uint32_t>(ids, ids + xcb_query_tree_children_length(tree.get()));
}

// Which of the windows have the notification type; the replies are asked for all at once.
QList<uint32_t> notifications(xcb_connection_t* c, const QList<uint32_t>& windows) {
    const uint32_t type = X11::atom("_NET_WM_WINDOW_TYPE");
    const uint32_t notification = X11::atom("_NET_WM_WINDOW_TYPE_NOTIFICATION");
    QList<xcb_get_property_cookie_t> cookies;
    for (uint32_t w : windows) cookies.append(xcb_get_property(c, 0, w, type, XCB_ATOM_ATOM, 0, 16));
    QList<uint32_t> out;
    for (int i = 0; i < windows.size(); ++i) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookies[i], nullptr), &std::free);
        if (reply && X11::values32(reply.get(), XCB_ATOM_ATOM).contains(notification)) out.append(windows[i]);
    }
    return out;
}

std::optional<QRect> frameOf(xcb_connection_t* c, uint32_t window) {
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                             &std::free);
    if (!geometry) return std::nullopt;
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, X11::rootWindow(), 0, 0), nullptr),
        &std::free);
    if (!at) return std::nullopt;
    return QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
}

} // namespace

QList<NotificationWindows::Window> NotificationWindows::list() {
    if (!X11::available()) return {};
    xcb_connection_t* c = X11::connection();
    const QList<uint32_t> top = children(c, X11::rootWindow());
    QList<uint32_t> found = notifications(c, top);
    // A managed popup sits one level down, inside its frame.
    for (uint32_t frame : top)
        if (!found.contains(frame)) found += notifications(c, children(c, frame));
    QList<Window> out;
    for (uint32_t id : found)
        if (const auto rect = frameOf(c, id)) out.append({id, *rect});
    return out;
}

void NotificationWindows::move(uint32_t id, const QPoint& topLeft) {
    if (!X11::available()) return;
    xcb_connection_t* c = X11::connection();
    const uint32_t values[] = {static_cast<uint32_t>(topLeft.x()), static_cast<uint32_t>(topLeft.y())};
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
}
