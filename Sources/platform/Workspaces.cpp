#include "platform/Workspaces.h"

#include "platform/X11.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace Workspaces {

namespace {
std::optional<quint32> rootCardinal(xcb_connection_t* c, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, X11::rootWindow(), property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<quint32> value;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const quint32*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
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

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = X11::rootWindow();
    message.type = current;
    message.data.data32[0] = quint32(target);
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, X11::rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

} // namespace Workspaces
