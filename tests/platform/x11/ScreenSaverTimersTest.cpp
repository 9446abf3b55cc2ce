// Keep-awake on a plain X server (Xvfb, no screen-saver service and no logind): the server's own
// saver timer is held back while the hold lasts and runs again after a stop or a quit.
#include "platform/x11/ScreenSaverTimers.h"

#include "platform/session/KeepAwake.h"
#include "platform/x11/X11.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Another client of the display, watching the saver as a desktop would.
struct Watcher {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t root = 0;
    Watcher() {
        if (!xcb_connection_has_error(c)) root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    ~Watcher() { xcb_disconnect(c); }
    struct Info {
        int state = -1; // XCB_SCREENSAVER_STATE_OFF or _ON
        uint32_t idleMs = 0;
    };
    Info info() {
        auto* r = xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, root), nullptr);
        Info out;
        if (r) out = {r->state, r->ms_since_user_input};
        std::free(r);
        return out;
    }
    // Blanks after a second of no input; a keypress-free server then blanks on its own.
    void blankAfterASecond() {
        xcb_set_screen_saver(c, 1, 0, XCB_BLANKING_PREFERRED, XCB_EXPOSURES_DEFAULT);
        xcb_force_screen_saver(c, XCB_SCREEN_SAVER_RESET);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // The saver stays off well past its timeout: waited for as idle time, not as a fixed pause.
    bool staysOffPastTimeout() {
        bool past = false;
        const bool held = QTest::qWaitFor(
            [&] {
                const Info i = info();
                if (i.state != XCB_SCREENSAVER_STATE_OFF) return true;
                past = i.idleMs >= 3000;
                return past;
            },
            30000);
        return held && past && info().state == XCB_SCREENSAVER_STATE_OFF;
    }
    bool blanks() {
        return QTest::qWaitFor([&] { return info().state == XCB_SCREENSAVER_STATE_ON; }, 30000);
    }
};

KeepAwake::Buses noBuses() { return {QDBusConnection(QString()), QDBusConnection(QString())}; }

} // namespace

TEST(PeerScreenSaverTimers, HeldWithoutADesktopService) {
    LUMBRA_RUN_IN_X11_CHILD("PeerScreenSaverTimers.DISABLED_HeldWithoutADesktopServiceInsideX");
}

TEST(PeerScreenSaverTimers, DISABLED_HeldWithoutADesktopServiceInsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (!X11::available()) {
        std::printf("LUMBRA-SKIP: %s\n", qPrintable(X11::unavailableReason()));
        return;
    }
    Watcher watcher;
    ASSERT_FALSE(xcb_connection_has_error(watcher.c));
    ASSERT_TRUE(ScreenSaverTimers::available());

    // Without a hold the server blanks: the watcher sees what it is meant to see.
    watcher.blankAfterASecond();
    ASSERT_TRUE(watcher.blanks());

    KeepAwake k(noBuses());
    ASSERT_TRUE(k.probed());
    EXPECT_TRUE(k.available()) << "the X server's timers are the third inhibitor";
    QSignalSpy failed(&k, &KeepAwake::failed);
    for (const char* end : {"release", "quit"}) {
        SCOPED_TRACE(end);
        watcher.blankAfterASecond();
        k.hold();
        ASSERT_TRUE(QTest::qWaitFor([&] { return k.held(); }, 10000));
        EXPECT_TRUE(ScreenSaverTimers::suspended());
        EXPECT_TRUE(watcher.staysOffPastTimeout());
        if (QByteArray(end) == "release") {
            k.release();
        } else {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
        EXPECT_FALSE(k.held());
        EXPECT_FALSE(ScreenSaverTimers::suspended());
        EXPECT_TRUE(watcher.blanks());
    }
    EXPECT_EQ(failed.count(), 0);
}
