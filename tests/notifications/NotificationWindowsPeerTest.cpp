// Moving the notification server's popups into a corner, on a real X server with openbox: only
// windows of the notification type move, and they stay once in place.
#include "notifications/BannerMirror.h"
#include "platform/files/Defaults.h"
#include "platform/x11/NotificationWindows.h"
#include "platform/x11/X11.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace {

// An override-redirect window as popup servers draw them, typed as a notification or not.
uint32_t popup(xcb_connection_t* c, const QRect& at, bool notification) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t id = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, int16_t(at.x()), int16_t(at.y()), uint16_t(at.width()),
                      uint16_t(at.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    const uint32_t type = X11::atom(notification ? "_NET_WM_WINDOW_TYPE_NOTIFICATION" : "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, X11::atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    xcb_map_window(c, id);
    xcb_flush(c);
    return id;
}

std::optional<QRect> frame(uint32_t id) {
    for (const NotificationWindows::Window& w : NotificationWindows::list())
        if (w.id == id) return w.frame;
    return std::nullopt;
}

} // namespace

TEST(PeerNotificationWindowsX11, OnlyNotificationPopupsMoveToTheCorner) {
    LUMBRA_RUN_IN_X11_CHILD("PeerNotificationWindowsX11.DISABLED_InsideX");
}

TEST(PeerNotificationWindowsX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    xcb_connection_t* c = X11::connection();
    const uint32_t note = popup(c, QRect(600, 20, 300, 80), true);
    const uint32_t other = popup(c, QRect(100, 100, 200, 50), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame(note).has_value(); }, 5000));
    EXPECT_FALSE(frame(other).has_value());

    Defaults::shared().set("notifications.bannerPosition", "Bottom Left");
    BannerMirror mirror;
    mirror.sync();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint spot =
        *BannerMirror::spot("Bottom Left", screen->geometry(), screen->availableGeometry(), QSize(300, 80));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame(note) && frame(note)->topLeft() == spot; }, 5000))
        << (frame(note) ? frame(note)->x() : -1) << "," << (frame(note) ? frame(note)->y() : -1);

    // The normal window is where it was.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, other), nullptr);
    ASSERT_TRUE(g);
    EXPECT_EQ(QPoint(g->x, g->y), QPoint(100, 100));
    free(g);

    EXPECT_TRUE(mirror.moving());

    // Back to the default, nothing is looked for any more.
    Defaults::shared().set("notifications.bannerPosition", "macOS Default");
    mirror.sync();
    EXPECT_FALSE(mirror.moving());
}
