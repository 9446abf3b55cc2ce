#include "platform/x11/DesktopLayer.h"

#include "platform/x11/X11.h"

#include <xcb/xcb.h>

#include <memory>

namespace DesktopLayer {

namespace {

bool mapped(xcb_connection_t* c, xcb_window_t w) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

} // namespace

void prepare(WId window) {
    xcb_connection_t* c = X11::connection();
    if (!c || !window) return;
    const auto w = xcb_window_t(window);
    const uint32_t wanted[] = {X11::atom("_NET_WM_STATE_BELOW"), X11::atom("_NET_WM_STATE_STICKY"),
                               X11::atom("_NET_WM_STATE_SKIP_TASKBAR"), X11::atom("_NET_WM_STATE_SKIP_PAGER")};
    const uint32_t allDesktops = 0xFFFFFFFF;
    // Read when the window manager takes the window; written again for a window made anew.
    const uint32_t utility = X11::atom("_NET_WM_WINDOW_TYPE_UTILITY");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, X11::atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &utility);
    if (mapped(c, w)) {
        const uint32_t add = 1, sourceApplication = 1;
        X11::sendToRoot(c, X11::rootWindow(), w, X11::atom("_NET_WM_STATE"),
                        {add, wanted[0], wanted[1], sourceApplication});
        X11::sendToRoot(c, X11::rootWindow(), w, X11::atom("_NET_WM_STATE"),
                        {add, wanted[2], wanted[3], sourceApplication});
        X11::sendToRoot(c, X11::rootWindow(), w, X11::atom("_NET_WM_DESKTOP"), {allDesktops, sourceApplication});
    } else {
        QList<uint32_t> state = X11::cardinals(w, "_NET_WM_STATE", XCB_ATOM_ATOM);
        state.removeAll(X11::atom("_NET_WM_STATE_ABOVE"));
        for (uint32_t a : wanted)
            if (!state.contains(a)) state.append(a);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, X11::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            uint32_t(state.size()), state.constData());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, X11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                            &allDesktops);
    }
    xcb_flush(c);
}

} // namespace DesktopLayer
