#include "platform/x11/InputAccess.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

TEST(InputAccess, NoDisplayMeansNo) {
    qunsetenv("DISPLAY");
    const InputAccess::Facts f = InputAccess::probe();
    EXPECT_FALSE(f.post);
    EXPECT_FALSE(f.watch);
    EXPECT_FALSE(f.grab);
}

TEST(PeerInputAccess, GrabIsRefusedWhileAnotherClientHoldsTheKeyboard) {
    XvfbSession x;
    LUMBRA_REQUIRE_XVFB(x);
    const InputAccess::Facts free = InputAccess::probe();
    EXPECT_TRUE(free.post);
    EXPECT_TRUE(free.watch);
    EXPECT_TRUE(free.grab);
    // The probe let its grab go: taking it again works.
    EXPECT_TRUE(InputAccess::probe().grab);

    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    auto* held = xcb_grab_keyboard_reply(
        other, xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
    std::free(held);

    const InputAccess::Facts busy = InputAccess::probe();
    EXPECT_FALSE(busy.grab);
    EXPECT_TRUE(busy.post);
    xcb_disconnect(other);
}
