#include "platform/x11/IdleTime.h"

#include "platform/x11/X11.h"

#include <xcb/screensaver.h>

#include <cstdlib>

namespace IdleTime {

std::optional<double> seconds() {
    xcb_connection_t* c = X11::connection();
    if (!c) return std::nullopt;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!ext || !ext->present) return std::nullopt;
    xcb_screensaver_query_info_reply_t* info =
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, X11::rootWindow()), nullptr);
    if (!info) return std::nullopt;
    const double idle = info->ms_since_user_input / 1000.0;
    std::free(info);
    return idle;
}

} // namespace IdleTime
