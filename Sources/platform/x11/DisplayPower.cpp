#include "platform/x11/DisplayPower.h"

#include "platform/x11/X11.h"

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace DisplayPower {

namespace {
bool hasExtension(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_dpms_id);
    if (!ext || !ext->present) return false;
    xcb_dpms_capable_reply_t* capable = xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr);
    const bool ok = capable && capable->capable;
    std::free(capable);
    return ok;
}
} // namespace

bool available() {
    xcb_connection_t* c = X11::available() ? X11::connection() : nullptr;
    return c && hasExtension(c);
}

bool sleepNow() {
    if (!available()) return false;
    xcb_connection_t* c = X11::connection();
    xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr);
    const bool enabled = info && info->state;
    std::free(info);
    if (!enabled) {
        xcb_generic_error_t* error = xcb_request_check(c, xcb_dpms_enable_checked(c));
        if (error) {
            std::free(error);
            return false;
        }
    }
    xcb_generic_error_t* error = xcb_request_check(c, xcb_dpms_force_level_checked(c, XCB_DPMS_DPMS_MODE_OFF));
    if (error) {
        std::free(error);
        return false;
    }
    return true;
}

std::optional<bool> displaysOff() {
    if (!available()) return std::nullopt;
    xcb_connection_t* c = X11::connection();
    xcb_dpms_info_reply_t* info = xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr);
    if (!info) return std::nullopt;
    const bool off = info->state && info->power_level == XCB_DPMS_DPMS_MODE_OFF;
    std::free(info);
    return off;
}

} // namespace DisplayPower
