#include "platform/x11/ScreenSaverTimers.h"

#include "platform/x11/DisplayPower.h"
#include "platform/x11/X11.h"

#include <xcb/dpms.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace ScreenSaverTimers {

namespace {

enum class Way { None, Suspend, Dpms };
enum class Holding { Nothing, Suspended, DpmsOff, NothingToStop };

Holding g_holding = Holding::Nothing;

bool checked(xcb_connection_t* c, xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    return !error;
}

// The suspend request came with version 1.1 of the extension.
bool canSuspend(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!ext || !ext->present) return false;
    auto* version = xcb_screensaver_query_version_reply(c, xcb_screensaver_query_version(c, 1, 1), nullptr);
    const bool ok = version && (version->server_major_version > 1 ||
                                (version->server_major_version == 1 && version->server_minor_version >= 1));
    std::free(version);
    return ok;
}

xcb_connection_t* connection() { return X11::available() ? X11::connection() : nullptr; }

// The server's answer does not change while we are connected to it.
Way way() {
    static const Way found = [] {
        xcb_connection_t* c = connection();
        if (!c) return Way::None;
        if (canSuspend(c)) return Way::Suspend;
        return DisplayPower::available() ? Way::Dpms : Way::None;
    }();
    return found;
}

} // namespace

bool available() { return way() != Way::None; }

bool suspended() { return g_holding != Holding::Nothing; }

bool suspend() {
    if (suspended()) return true;
    xcb_connection_t* c = connection();
    if (!c) return false;
    switch (way()) {
    case Way::None: return false;
    case Way::Suspend:
        if (!checked(c, xcb_screensaver_suspend_checked(c, 1))) return false;
        g_holding = Holding::Suspended;
        return true;
    case Way::Dpms: {
        auto* info = xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr);
        if (!info) return false;
        const bool on = info->state;
        std::free(info);
        // DPMS already off: nothing to hold back, and nothing to switch on again later.
        if (!on) {
            g_holding = Holding::NothingToStop;
            return true;
        }
        if (!checked(c, xcb_dpms_disable_checked(c))) return false;
        g_holding = Holding::DpmsOff;
        return true;
    }
    }
    return false;
}

void resume() {
    const Holding was = g_holding;
    g_holding = Holding::Nothing;
    xcb_connection_t* c = connection();
    if (!c) return;
    if (was == Holding::Suspended) xcb_screensaver_suspend(c, 0);
    if (was == Holding::DpmsOff) xcb_dpms_enable(c);
    xcb_flush(c);
}

} // namespace ScreenSaverTimers
