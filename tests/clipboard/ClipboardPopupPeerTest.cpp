// The clipboard popup on a real X server without a compositing manager: only its rounded card
// shows, and the desktop shows beside its corners; a compositor coming and going leaves it open.
#include "clipboard/ClipboardPopup.h"

#include "platform/x11/Compositing.h"
#include "platform/x11/X11.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(PeerClipboardPopupX11, OnlyTheCardShowsWithoutACompositor) {
    LUMBRA_RUN_IN_X11_CHILD("PeerClipboardPopupX11.DISABLED_InsideX");
}

TEST(PeerClipboardPopupX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    const QRgb desktop = qRgb(40, 120, 200);
    ASSERT_TRUE(probe.coverDesktop(desktop));

    ClipboardPopup& popup = ClipboardPopup::shared();
    popup.show(QRect(900, 200, 24, 24));
    QWidget* card = popup.panel();
    ASSERT_TRUE(card);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
    ASSERT_FALSE(Compositing::shared().active());
    EXPECT_EQ(probe.depth(xcb_window_t(card->winId())), 24);

    const QRect frame = card->geometry();
    const QPoint corner = frame.topLeft() + QPoint(1, 1), inside = frame.topLeft() + QPoint(4, frame.height() / 2);
    const auto colour = [&](QPoint p) { return probe.pixel(p) & 0xFFFFFF; };
    EXPECT_TRUE(QTest::qWaitFor([&] { return colour(corner) == (desktop & 0xFFFFFF); }, 3000))
        << std::hex << colour(corner);
    // The card's own dark grey.
    EXPECT_TRUE(QTest::qWaitFor([&] { return colour(inside) == 0x161616; }, 3000)) << std::hex << colour(inside);
    // A compositor comes and goes while it shows: it stays, on a window of the matching visual.
    probe.becomeCompositor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Compositing::shared().active(); }, 5000));
    ASSERT_TRUE(popup.isShown());
    EXPECT_EQ(probe.depth(xcb_window_t(popup.panel()->winId())), 32);
    probe.stopCompositor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Compositing::shared().active(); }, 5000));
    ASSERT_TRUE(popup.isShown());
    EXPECT_EQ(probe.depth(xcb_window_t(popup.panel()->winId())), 24);
    EXPECT_TRUE(QTest::qWaitFor([&] { return colour(corner) == (desktop & 0xFFFFFF); }, 3000))
        << std::hex << colour(corner);
    EXPECT_TRUE(QTest::qWaitFor([&] { return colour(inside) == 0x161616; }, 3000)) << std::hex << colour(inside);
    popup.close();
}
