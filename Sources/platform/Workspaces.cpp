#include "platform/Workspaces.h"

#include "platform/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace Workspaces {

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

std::optional<quint32> cardinal(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<quint32> value;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const quint32*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}
} // namespace

bool step(int delta) { return step(X11Connection::qt(), delta); }

bool step(xcb_connection_t* c, int delta) {
    if (!c) return false;
    const xcb_window_t root = X11Connection::root(c);
    const xcb_atom_t current = atom(c, "_NET_CURRENT_DESKTOP");
    const std::optional<quint32> now = cardinal(c, root, current);
    const std::optional<quint32> count = cardinal(c, root, atom(c, "_NET_NUMBER_OF_DESKTOPS"));
    if (!now || !count) return false;
    const qint64 target = qint64(*now) + delta;
    if (target < 0 || target >= qint64(*count)) return false;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = root;
    message.type = current;
    message.data.data32[0] = quint32(target);
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

} // namespace Workspaces
