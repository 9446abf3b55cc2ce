#include "platform/Desktops.h"

#include "platform/X11.h"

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
} // namespace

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
