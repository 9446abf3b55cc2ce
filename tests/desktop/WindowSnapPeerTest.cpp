// Window tiling against a real window manager: openbox on a private X server with a dock that
// reserves a strip at the top, and an xterm to move.
#include "desktop/WindowDragSnap.h"
#include "desktop/WindowSnap.h"
#include "platform/files/Defaults.h"
#include "platform/x11/WindowControl.h"
#include "platform/x11/X11.h"

#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// A dock window along the top of the screen reserving `height` rows.
uint32_t makeDock(int width, int height) {
    xcb_connection_t* c = X11::connection();
    const uint32_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, X11::rootWindow(), 0, 0, uint16_t(width), uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const uint32_t dock = X11::atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, X11::atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    const uint32_t strut[12] = {0, 0, uint32_t(height), 0, 0, 0, 0, 0, 0, uint32_t(width - 1), 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, X11::atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_map_window(c, w);
    xcb_flush(c);
    return w;
}

std::optional<uint32_t> findWindow(const QString& xdotool, const QString& name) {
    QProcess p;
    p.start(xdotool, {"search", "--name", name});
    p.waitForFinished(5000);
    bool ok = false;
    const uint32_t id = QString::fromLatin1(p.readAllStandardOutput()).section('\n', 0, 0).toUInt(&ok);
    if (!ok) return std::nullopt;
    return id;
}

// xterm sizes itself in whole characters, so the frame may fall short of the target by less than a
// character cell; the corner is exact.
bool fits(const QRect& frame, const QRect& want) {
    return frame.topLeft() == want.topLeft() && frame.width() <= want.width() && frame.width() > want.width() - 24 &&
           frame.height() <= want.height() && frame.height() > want.height() - 24;
}

} // namespace

TEST(WindowSnapX11, TilesAnXtermByShortcutAndByDrag) { LUMBRA_RUN_IN_X11_CHILD("WindowSnapX11.DISABLED_InsideX"); }

TEST(WindowSnapX11, DISABLED_InsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    const QString xterm = QStandardPaths::findExecutable("xterm");
    if (xdotool.isEmpty() || xterm.isEmpty()) {
        std::printf("LUMBRA-SKIP: xdotool or xterm is not installed\n");
        return;
    }
    // The event loop keeps running meanwhile, so the pointer events are taken in as they come.
    const auto run = [&xdotool](const QStringList& args) {
        QProcess p;
        p.start(xdotool, args);
        QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 5000);
        return p.exitCode();
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    makeDock(screen.width(), 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowControl::visibleFrame(screen).top() == 30; }, 5000))
        << "the dock's strut is seen";
    const QRect visible = WindowControl::visibleFrame(screen);

    QProcess term;
    term.start(xterm, {"-T", "snap-target", "-geometry", "60x15+300+300"});
    std::optional<uint32_t> window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = findWindow(xdotool, "snap-target")).has_value(); }, 10000));
    const auto frame = [&] { return WindowControl::frame(*window).value_or(QRect()); };
    ASSERT_EQ(run({"windowactivate", "--sync", QString::number(*window)}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowControl::active() == window; }, 5000));

    // Each shortcut's action tiles the active window.
    WindowSnap::snap(WindowSnap::Zone::Right);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fits(frame(), WindowSnap::frame(WindowSnap::Zone::Right, visible)); }, 5000))
        << frame().x() << "," << frame().y() << " " << frame().width() << "x" << frame().height();
    WindowSnap::snap(WindowSnap::Zone::Full);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fits(frame(), visible); }, 5000));
    WindowSnap::snap(WindowSnap::Zone::Left);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fits(frame(), WindowSnap::frame(WindowSnap::Zone::Left, visible)); }, 5000));

    // Back to a small window in the middle for the drags.
    WindowControl::moveResize(*window, QRect(400, 400, 500, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().topLeft() == QPoint(400, 400); }, 5000));

    Defaults::shared().set("windowSnap.enabled", true);
    WindowDragSnap& snap = WindowDragSnap::shared();
    snap.islandScreen = [screen] { return QRectF(screen); };
    snap.start();
    const QPoint centre(screen.center().x() + 1, 10);

    // Moves through XTest in relative steps: an absolute move is a warp, which makes no raw motion
    // (a real mouse always does).
    const auto glide = [&run](QPoint from, QPoint to) {
        const int steps = 8;
        QPoint at = from;
        for (int i = 1; i <= steps; ++i) {
            const QPoint next = from + (to - from) * i / steps;
            run({"mousemove_relative", "--", QString::number(next.x() - at.x()), QString::number(next.y() - at.y())});
            at = next;
        }
    };

    // A press inside the window that moves nothing (a selection) never shows the zones.
    const QRect f = frame();
    run({"mousemove", "--sync", QString::number(f.center().x()), QString::number(f.center().y())});
    run({"mousedown", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return snap.following(); }, 5000));
    glide(f.center(), centre);
    EXPECT_FALSE(QTest::qWaitFor([&] { return snap.active(); }, 700));
    run({"mouseup", "1"});
    ASSERT_EQ(frame().topLeft(), QPoint(400, 400));

    // Dragged by the title bar into the band: the zones show; let go over "Left".
    const QPoint title(f.center().x(), f.top() + 8);
    run({"mousemove", "--sync", QString::number(title.x()), QString::number(title.y())});
    run({"mousedown", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return snap.following(); }, 5000)) << "the press remembered the window";
    glide(title, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snap.active(); }, 5000)) << "the window moved: the zones show";
    const QPoint left(int(screen.center().x()) - 240, 12);
    glide(centre, left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snap.hovered() == SnapZone::Left; }, 5000));
    run({"mouseup", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !snap.active(); }, 5000));
    const QRect want = SnapZones::frame(SnapZone::Left, visible);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fits(frame(), want); }, 5000))
        << frame().x() << "," << frame().y() << " " << frame().width() << "x" << frame().height();

    // A window that was not focused before the press: another window has the focus, and the press
    // on the first one's title bar is what focuses it. The press's window is the one that snaps.
    WindowControl::moveResize(*window, QRect(400, 400, 500, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().topLeft() == QPoint(400, 400); }, 5000));
    QProcess other;
    other.start(xterm, {"-T", "snap-other", "-geometry", "30x8+40+600"});
    std::optional<uint32_t> otherWindow;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (otherWindow = findWindow(xdotool, "snap-other")).has_value(); }, 10000));
    ASSERT_EQ(run({"windowactivate", "--sync", QString::number(*otherWindow)}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowControl::active() == otherWindow; }, 5000));
    const QRect g = frame();
    const QPoint unfocusedTitle(g.center().x(), g.top() + 8);
    // The press as the program sees it before the window manager has focused the pressed window:
    // the active window is still the other one, yet the press names the one under the pointer.
    snap.mouseDown(unfocusedTitle);
    EXPECT_EQ(snap.followedWindow(), window) << "the press followed the window that had the focus";
    snap.mouseUp(unfocusedTitle);
    ASSERT_EQ(WindowControl::active(), otherWindow);
    run({"mousemove", "--sync", QString::number(unfocusedTitle.x()), QString::number(unfocusedTitle.y())});
    run({"mousedown", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return snap.following(); }, 5000));
    glide(unfocusedTitle, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snap.active(); }, 5000)) << "the unfocused window's drag shows the zones";
    const QPoint right(int(screen.center().x()) + 240, 12);
    glide(centre, right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snap.hovered() == SnapZone::Right; }, 5000));
    run({"mouseup", "1"});
    const QRect wantRight = SnapZones::frame(SnapZone::Right, visible);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fits(frame(), wantRight); }, 5000))
        << frame().x() << "," << frame().y() << " " << frame().width() << "x" << frame().height();
    EXPECT_EQ(WindowControl::at(QPoint(60, 620)), otherWindow) << "the point names the window shown there";

    other.kill();
    other.waitForFinished(3000);
    term.kill();
    term.waitForFinished(3000);
}
