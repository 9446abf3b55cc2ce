#include "platform/x11/InputAccess.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace InputAccess {

Facts probe() {
    Facts f;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return f;
    }
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(c, &xcb_test_id);
    f.post = test && test->present;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
    if (input && input->present) {
        auto* version = xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), nullptr);
        f.watch = version && version->major_version >= 2;
        std::free(version);
    }
    // Swallowing keys needs the keyboard grab; another client holding one refuses it.
    if (const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data) {
        auto* grab = xcb_grab_keyboard_reply(
            c, xcb_grab_keyboard(c, 0, screen->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        f.grab = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(grab);
        if (f.grab) {
            xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
            xcb_flush(c);
        }
    }
    xcb_disconnect(c);
    return f;
}

} // namespace InputAccess
