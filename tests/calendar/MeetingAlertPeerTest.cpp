// The meeting alert on a real X server with openbox: the card covers the screen, full-screen and
// above the other windows, opaque black without a compositor, and takes the keyboard.
#include "calendar/MeetingAlert.h"

#include "platform/x11/Compositing.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QTest>
#include <gtest/gtest.h>

// Runs the card in two halves: this test starts the second by its full name in an X11 child, and
// the DISABLED_ prefix keeps that one out of ordinary runs. The second shows a card and waits on
// each property, because the window manager applies them some time after the call.
TEST(PeerMeetingAlertX11, TheCardIsFullScreenAboveAndBlack) {
    LUMBRA_RUN_IN_X11_CHILD("PeerMeetingAlertX11.DISABLED_InsideX");
}

TEST(PeerMeetingAlertX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    // A coloured desktop makes the later black pixel proof that the card is drawn there.
    ASSERT_TRUE(probe.coverDesktop(qRgb(40, 120, 200)));
    ASSERT_FALSE(Compositing::shared().active());

    MeetingAlert::show("Design review", QDateTime::currentDateTime().addSecs(60), QUrl("https://zoom.us/j/0"));
    ASSERT_EQ(MeetingAlert::panels().size(), 1);
    MeetingAlertView* card = MeetingAlert::panels().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
    EXPECT_FALSE(card->translucent());
    const auto w = xcb_window_t(card->winId());
    const xcb_atom_t fullScreen = probe.atom("_NET_WM_STATE_FULLSCREEN"), above = probe.atom("_NET_WM_STATE_ABOVE");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<uint32_t> state = probe.cardinals(w, "_NET_WM_STATE", XCB_ATOM_ATOM);
            return state.contains(fullScreen) && state.contains(above);
        },
        5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(w) == QRect(0, 0, 1920, 1080); }, 5000))
        << probe.rootGeometry(w).width() << "x" << probe.rootGeometry(w).height();
    // The mask drops the top byte, which is not part of the colour.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (probe.pixel(QPoint(5, 5)) & 0xFFFFFF) == 0; }, 5000))
        << std::hex << probe.pixel(QPoint(5, 5));
    // Checked apart from the key press below, since keyClick sends straight to the widget and
    // would work without focus.
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->isActiveWindow(); }, 5000)) << "Escape has to reach it";
    QTest::keyClick(card, Qt::Key_Escape);
    EXPECT_TRUE(MeetingAlert::panels().isEmpty());
}
