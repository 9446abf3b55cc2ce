#include "platform/x11/WindowClose.h"

#include "platform/x11/X11.h"

#include <xcb/xcb.h>

namespace WindowClose {

bool ask(const QList<WId>& windows) {
    xcb_connection_t* c = X11::connection();
    if (!c || windows.isEmpty()) return false;
    const uint32_t close = X11::atom("_NET_CLOSE_WINDOW");
    // Source 2: a request on the user's behalf (a pager), as a close button would make it.
    for (WId w : windows) X11::sendToRoot(c, X11::rootWindow(), uint32_t(w), close, {XCB_CURRENT_TIME, 2});
    xcb_flush(c);
    return true;
}

} // namespace WindowClose
