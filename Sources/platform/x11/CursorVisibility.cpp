#include "platform/x11/CursorVisibility.h"

#include "platform/x11/X11.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace CursorVisibility {
namespace {

// XFixes needs its version asked once per connection before its other requests count.
bool ready() {
    static const bool ok = [] {
        xcb_connection_t* c = X11::connection();
        if (!c) return false;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (!ext || !ext->present) return false;
        xcb_xfixes_query_version_reply_t* v =
            xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr);
        // Hiding the cursor came with version 4.
        const bool four = v && v->major_version >= 4;
        std::free(v);
        return four;
    }();
    return ok;
}

} // namespace

bool available() { return ready(); }

void hide() {
    if (!ready()) return;
    xcb_xfixes_hide_cursor(X11::connection(), X11::rootWindow());
    xcb_flush(X11::connection());
}

void show() {
    if (!ready()) return;
    xcb_xfixes_show_cursor(X11::connection(), X11::rootWindow());
    xcb_flush(X11::connection());
}

} // namespace CursorVisibility
