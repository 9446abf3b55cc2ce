// The header's X11 work on a real X server: the keyboard grab of keyboard cleaning (taken, and
// released on Escape, on the time-out and when the session locks), our capture overlay on another
// program's window with our own windows left out, and display sleep.
#include "core/NotchModel.h"
#include "island/CaptureOverlay.h"
#include "island/KeyboardCleaner.h"
#include "platform/session/ScreenLock.h"
#include "platform/x11/ClientWindows.h"
#include "platform/x11/DisplayPower.h"
#include "platform/x11/X11.h"
#include "support/OffMain.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

TEST(PeerHeaderX11, KeyboardCleaning) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerHeaderX11.DISABLED_KeyboardCleaningInsideX");
}

TEST(PeerHeaderX11, CaptureOverlay) { LUMBRA_RUN_IN_X11_CHILD("PeerHeaderX11.DISABLED_CaptureInsideX"); }

TEST(PeerHeaderX11, DisplaySleep) { LUMBRA_RUN_IN_X11_CHILD("PeerHeaderX11.DISABLED_DisplaySleepInsideX"); }

namespace {

// Another X client on its own connection.
class OtherClient {
public:
    OtherClient() : c(xcb_connect(nullptr, nullptr)) {
        if (ok()) screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    ~OtherClient() { xcb_disconnect(c); }
    bool ok() const { return !xcb_connection_has_error(c); }

    // Whether this client could take the keyboard now. It gives it back at once, and the server has
    // handled the ungrab before this returns, so a grab on another connection cannot meet ours.
    bool canGrabKeyboard() {
        auto* r = xcb_grab_keyboard_reply(
            c, xcb_grab_keyboard(c, 0, screen->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool got = r && r->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(r);
        if (got) {
            xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
        return got;
    }

    // An undecorated window of a solid colour, where asked.
    xcb_window_t window(QRect r, uint32_t pixel) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = {pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                          uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        uint32_t hints[18] = {};
        hints[0] = 1 | 2;
        hints[1] = uint32_t(r.x());
        hints[2] = uint32_t(r.y());
        hints[3] = uint32_t(r.width());
        hints[4] = uint32_t(r.height());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                            hints);
        const char* name = "_MOTIF_WM_HINTS";
        auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const uint32_t motif[5] = {2, 0, 0, 0, 0};
        if (a) xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a->atom, a->atom, 32, 5, motif);
        std::free(a);
        xcb_map_window(c, w);
        xcb_flush(c);
        return w;
    }

    xcb_connection_t* c;
    xcb_screen_t* screen = nullptr;
};

bool skipWithoutX11() {
    if (X11::available()) return false;
    std::printf("LUMBRA-SKIP: %s\n", qPrintable(X11::unavailableReason()));
    return true;
}

QString hudText() {
    const auto& h = NotchModel::shared().hud();
    return h && h->text ? *h->text : QString();
}

} // namespace

TEST(PeerHeaderX11, DISABLED_KeyboardCleaningInsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (skipWithoutX11()) return;
    OtherClient other;
    ASSERT_TRUE(other.ok());
    // A window manager still starting up may hold the keyboard for a moment.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.canGrabKeyboard(); }, 20000));

    // Escape ends it; the keyboard is free again at once.
    KeyboardCleaner::start(false);
    ASSERT_TRUE(KeyboardCleaner::running());
    EXPECT_EQ(hudText(), "Keyboard off for 60 s · Esc to finish");
    EXPECT_FALSE(other.canGrabKeyboard());
    // Keys are swallowed: a second start changes nothing.
    KeyboardCleaner::start(false);
    ASSERT_TRUE(KeyboardCleaner::running());
    QProcess::execute("xdotool", {"key", "Escape"});
    ASSERT_TRUE(QTest::qWaitFor([] { return !KeyboardCleaner::running(); }, 20000));
    EXPECT_EQ(hudText(), "Keyboard back on");
    // Our ungrab and the other client's grab travel on two connections: wait for the server to take ours.
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.canGrabKeyboard(); }, 20000));

    {
        // The time-out ends it, and nothing takes the keyboard again afterwards.
        ScopedManualClock time;
        KeyboardCleaner::start(false);
        ASSERT_TRUE(KeyboardCleaner::running());
        time.clock.advance(KeyboardCleaner::kSeconds - 1);
        EXPECT_TRUE(KeyboardCleaner::running());
        time.clock.advance(1);
        EXPECT_FALSE(KeyboardCleaner::running());
        // Our ungrab and the other client's grab travel on two connections: wait for the server to take ours.
        EXPECT_TRUE(QTest::qWaitFor([&] { return other.canGrabKeyboard(); }, 20000));
        // Whatever the ending queued or scheduled has run; a grab is a round trip, so it would be in.
        ASSERT_TRUE(settleQueued());
        time.clock.advance(120);
        EXPECT_TRUE(other.canGrabKeyboard());
        EXPECT_EQ(time.clock.pending(), 0);
    }

    // A locking session gets the keyboard at once; with black screens the ending says so.
    KeyboardCleaner::start(true);
    ASSERT_TRUE(KeyboardCleaner::running());
    EXPECT_EQ(KeyboardCleaner::blackout().size(), QGuiApplication::screens().size());
    for (QWidget* w : KeyboardCleaner::blackout()) EXPECT_EQ(w->geometry(), w->screen()->geometry());
    emit ScreenLock::shared().locked();
    EXPECT_FALSE(KeyboardCleaner::running());
    // Our ungrab and the other client's grab travel on two connections: wait for the server to take ours.
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.canGrabKeyboard(); }, 20000));
    EXPECT_EQ(hudText(), "Clean Screen finished");
    EXPECT_TRUE(KeyboardCleaner::blackout().isEmpty());

    // Someone else holding the keyboard: refused, and it says so.
    auto* held = xcb_grab_keyboard_reply(
        other.c,
        xcb_grab_keyboard(other.c, 0, other.screen->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
    std::free(held);
    KeyboardCleaner::start(false);
    EXPECT_FALSE(KeyboardCleaner::running());
    EXPECT_EQ(hudText(), "Another program holds the keyboard — try again");
}

TEST(PeerHeaderX11, DISABLED_CaptureInsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (skipWithoutX11()) return;
    OtherClient other;
    ASSERT_TRUE(other.ok());
    const QRect known(200, 150, 320, 240);
    const xcb_window_t window = other.window(known, 0xff0000);
    // Chosen by a click only once the window manager lists it. A window mapped while a busy window
    // manager is still starting up can be missed by it: mapped again, it is seen.
    const auto listed = [&] {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (QTest::qWaitFor([&] { return ClientWindows::stacked().contains(known); }, 2000)) return true;
            xcb_unmap_window(other.c, window);
            xcb_map_window(other.c, window);
            xcb_flush(other.c);
        }
        return false;
    };
    ASSERT_TRUE(listed()) << [] {
        QString listed;
        for (const QRect& r : ClientWindows::stacked())
            listed += QString(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        return listed.toStdString();
    }();

    // One of our own windows over part of it must not show in the capture.
    QWidget ours(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    ours.setGeometry(300, 200, 100, 100);
    ours.setAutoFillBackground(true);
    QPalette pal = ours.palette();
    pal.setColor(QPalette::Window, Qt::blue);
    ours.setPalette(pal);
    ours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ours));
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(350, 250) == QColor(Qt::blue);
        },
        3000))
        << "our window is not on the screen";

    auto* overlay = new CaptureOverlay(CaptureOverlay::Mode::Area);
    QRect chosenArea;
    QImage chosenImage;
    QObject::connect(overlay, &CaptureOverlay::chosen, [&](const QRect& a, const QImage& i) {
        chosenArea = a;
        chosenImage = i;
    });
    overlay->begin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay->windows().isEmpty(); }, 3000));
    EXPECT_TRUE(ours.isVisible());
    EXPECT_EQ(overlay->windowAt(known.center()), known);
    EXPECT_EQ(overlay->windowAt(QPoint(20, 20)), QGuiApplication::primaryScreen()->geometry()); // the desktop

    // A click on the window takes exactly its frame, ours left out.
    QWidget* selection = overlay->windows().first();
    QTest::mouseClick(selection, Qt::LeftButton, {}, selection->mapFromGlobal(known.center()));
    ASSERT_EQ(chosenArea, known);
    ASSERT_EQ(chosenImage.size(), known.size());
    for (const QPoint p : {QPoint(5, 5), QPoint(150, 100), QPoint(314, 234)})
        EXPECT_EQ(chosenImage.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();

    // Escape leaves nothing chosen.
    auto* second = new CaptureOverlay(CaptureOverlay::Mode::Area);
    bool cancelled = false, chose = false;
    QObject::connect(second, &CaptureOverlay::cancelled, [&] { cancelled = true; });
    QObject::connect(second, &CaptureOverlay::chosen, [&] { chose = true; });
    second->begin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second->windows().isEmpty(); }, 3000));
    QTest::keyClick(second->windows().first(), Qt::Key_Escape);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(chose);

    // The colour sampler picks the one pixel.
    auto* sampler = new CaptureOverlay(CaptureOverlay::Mode::Color);
    QColor picked;
    QObject::connect(sampler, &CaptureOverlay::picked, [&](const QColor& c) { picked = c; });
    sampler->begin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sampler->windows().isEmpty(); }, 3000));
    QWidget* s = sampler->windows().first();
    QTest::mouseClick(s, Qt::LeftButton, {}, s->mapFromGlobal(QPoint(350, 250)));
    EXPECT_EQ(picked, QColor(Qt::red));
}

TEST(PeerHeaderX11, DISABLED_DisplaySleepInsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (skipWithoutX11()) return;
    if (!DisplayPower::available()) {
        // Nothing can be claimed without the extension.
        EXPECT_FALSE(DisplayPower::sleepNow());
        EXPECT_EQ(DisplayPower::displaysOff(), std::nullopt);
        std::printf("LUMBRA-SKIP: the X server has no DPMS extension\n");
        return;
    }
    EXPECT_EQ(DisplayPower::displaysOff(), false);
    ASSERT_TRUE(DisplayPower::sleepNow());
    EXPECT_EQ(DisplayPower::displaysOff(), true);
}
