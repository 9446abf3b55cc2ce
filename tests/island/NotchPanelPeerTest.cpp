// The notch panel on a real X server: placement, dock properties, shapes, visuals, what the screen
// shows beside the island, focus and the pointer and key monitors. The parent test starts Xvfb and openbox and runs the
// X11 half in a child process, because this process's Qt application is on the offscreen platform.
#include "app/InputMonitors.h"
#include "core/Motion.h"
#include "core/NotchModel.h"
#include "island/NotchPanel.h"
#include "island/NotchPlacement.h"
#include "island/NotchView.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/TranslucentWindow.h"
#include "platform/x11/X11.h"
#include "support/HoveredPanel.h"
#include "support/OffMain.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

TEST(PeerNotchPanelX11, PanelOnARealDisplay) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerNotchPanelX11.DISABLED_InsideX");
}

namespace {

bool xdotool(const QStringList& args) { return QProcess::execute("xdotool", args) == 0; }

// Mouse presses delivered by Qt to the panel's window.
struct PressCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) ++presses;
        return false;
    }
};

} // namespace

TEST(PeerNotchPanelX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    X11Probe probe;
    ASSERT_TRUE(probe.ok());

    // Another program's window beneath the lower part of the island and beside it.
    const QRect probeRect(420, 450, 1080, 200);
    probe.create(probeRect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(probe.window) == probeRect; }, 3000))
        << "the probe window sits at " << probe.rootGeometry(probe.window).x() << ","
        << probe.rootGeometry(probe.window).y();

    Defaults::shared().remove("showOn");
    NotchModel& model = NotchModel::shared();
    NotchPanel panel(model);
    const QRectF island(810, 0, 300, 520); // reaches down over the probe's top 70 pixels
    panel.setIslandShape([&] { return island; });
    InputMonitors monitors(&panel, model);
    QList<QPointF> moves;
    monitors.mouseMoved = [&](QPointF p) { moves.append(p); };
    QString why;
    ASSERT_TRUE(monitors.start(&why)) << why.toStdString();
    ASSERT_TRUE(NotchPlacement::place(&panel, model));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // Top centre of the 1920 × 1080 display, 1100 × 700.
    const xcb_window_t win = xcb_window_t(panel.winId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(win) == QRect(410, 0, 1100, 700); }, 3000))
        << probe.rootGeometry(win).x() << "," << probe.rootGeometry(win).y();
    EXPECT_EQ(model.screen(), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(model.notch(), QSizeF(190, 24));

    // A dock on every desktop, above the others, out of the taskbar; never active on its own.
    EXPECT_EQ(probe.cardinals(win, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
              QList<uint32_t>{probe.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_EQ(probe.cardinals(win, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<uint32_t>{0xFFFFFFFF});
    const QList<uint32_t> state = probe.cardinals(win, "_NET_WM_STATE", XCB_ATOM_ATOM);
    EXPECT_TRUE(state.contains(probe.atom("_NET_WM_STATE_ABOVE")));
    EXPECT_TRUE(state.contains(probe.atom("_NET_WM_STATE_SKIP_TASKBAR")));
    // Once openbox answers a question asked after the panel was mapped, it has handled the mapping:
    // a focus it gave would be on the server and, after a round trip of ours, with Qt.
    {
        WindowManagerEcho echo(probe.c);
        ASSERT_TRUE(QTest::qWaitFor([&] { return echo.answered(); }, 5000));
    }
    auto* focus = xcb_get_input_focus_reply(probe.c, xcb_get_input_focus(probe.c), nullptr);
    ASSERT_TRUE(focus);
    EXPECT_NE(focus->focus, win);
    std::free(focus);
    std::free(xcb_get_input_focus_reply(X11::connection(), xcb_get_input_focus(X11::connection()), nullptr));
    ASSERT_TRUE(settleQueued());
    EXPECT_NE(QGuiApplication::focusWindow(), panel.windowHandle());

    // No compositor here: no alpha channel, and both shapes are the island, in panel coordinates.
    EXPECT_FALSE(panel.compositing());
    EXPECT_EQ(probe.depth(win), 24);
    EXPECT_TRUE(probe.defaultColormap(win));
    const QList<QRect> islandShape{QRect(400, 0, 300, 520)};
    EXPECT_EQ(X11::inputShape(panel.winId()), islandShape);
    EXPECT_EQ(X11::boundingShape(panel.winId()), islandShape);

    // A compositor arrives: a new native window with an alpha channel, where it was, still a dock
    // above the others; input stays on the island alone.
    bool told = false;
    QObject::connect(&panel, &NotchPanel::compositingChanged, &panel, [&](bool) { told = true; });
    probe.becomeCompositor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.compositing(); }, 2000));
    EXPECT_TRUE(told);
    const xcb_window_t argb = xcb_window_t(panel.winId());
    EXPECT_NE(argb, win);
    EXPECT_EQ(probe.depth(argb), 32);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(argb) == QRect(410, 0, 1100, 700); }, 3000))
        << probe.rootGeometry(argb).x() << "," << probe.rootGeometry(argb).y();
    EXPECT_EQ(probe.cardinals(argb, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
              QList<uint32_t>{probe.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_EQ(probe.cardinals(argb, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<uint32_t>{0xFFFFFFFF});
    EXPECT_TRUE(probe.cardinals(argb, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(probe.atom("_NET_WM_STATE_ABOVE")));
    // Still cut to the island (a pixel wider for its soft edge), and no compositor's shadow: one
    // of the whole frame would dim everything around the closed pill.
    const auto region = [](const QList<QRect>& rects) {
        QRegion r;
        for (const QRect& rect : rects) r += rect;
        return r;
    };
    const QRegion composedShape =
        TranslucentWindow::bounding(QRegion(islandShape.first()), true) & QRegion(0, 0, 1100, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return region(X11::boundingShape(panel.winId())) == composedShape; }, 2000));
    EXPECT_FALSE(region(X11::boundingShape(panel.winId())).contains(QPoint(100, 600)));
    EXPECT_EQ(probe.cardinals(argb, "_COMPTON_SHADOW", XCB_ATOM_CARDINAL), QList<uint32_t>{0});
    EXPECT_EQ(X11::inputShape(panel.winId()), islandShape);
    PressCounter counter;
    panel.windowHandle()->installEventFilter(&counter);

    // The pointer onto the island, then far from any window of ours: both reach the hover handler.
    // (A warp makes no raw motion, as no device moved; the one-pixel nudge is device motion.)
    ASSERT_TRUE(xdotool({"mousemove", "960", "20"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return moves.contains(QPointF(960, 20)); }, 3000));
    ASSERT_TRUE(xdotool({"mousemove", "100", "900"}));
    ASSERT_TRUE(xdotool({"mousemove_relative", "1", "0"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return moves.contains(QPointF(101, 900)); }, 3000))
        << "the global monitor saw no movement outside our windows";

    // A click on the island goes to the panel, not to the window beneath.
    ASSERT_TRUE(xdotool({"mousemove", "960", "490", "click", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.presses == 1; }, 3000));
    EXPECT_EQ(probe.presses(300), 0);

    // Beside the island, inside the panel's frame: the click reaches the window beneath, and the
    // open panel closes.
    model.open(Tab::Home);
    ASSERT_TRUE(xdotool({"mousemove", "500", "600", "click", "1"}));
    EXPECT_EQ(probe.presses(3000), 1);
    EXPECT_EQ(probe.lastPress, QPoint(500, 600));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isOpen(); }, 3000));
    EXPECT_EQ(counter.presses, 1);

    // Opened with focus the panel takes the keyboard; Escape typed then closes it and gives it back.
    model.open(Tab::Home, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel.windowHandle(); }, 3000));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isOpen(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() != panel.windowHandle(); }, 3000));

    // The compositor goes: no alpha channel again, and the panel is cut to the island.
    probe.stopCompositor();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.compositing(); }, 2000));
    EXPECT_EQ(probe.depth(xcb_window_t(panel.winId())), 24);
    EXPECT_TRUE(QTest::qWaitFor([&] { return X11::boundingShape(panel.winId()) == islandShape; }, 2000));
    EXPECT_EQ(X11::inputShape(panel.winId()), islandShape);
}

TEST(PeerNotchPanelX11, TheOpenPanelClosesWhenAWarpedPointerLeaves) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerNotchPanelX11.DISABLED_ClosesWhenAWarpedPointerLeaves");
}

TEST(PeerNotchPanelX11, DISABLED_ClosesWhenAWarpedPointerLeaves) {
    LUMBRA_REQUIRE_X11_CHILD();
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    ASSERT_TRUE(probe.coverDesktop(qRgb(40, 120, 200)));
    ScopedManualClock time;
    Motion::setSettleAtOnce(true);
    Defaults& d = Defaults::shared();
    d.remove("showOn");
    d.set("expandOnHover", true);
    d.set("autoCollapse", true);
    d.set("collapseDelay", 0.3);
    NotchModel& model = NotchModel::shared();
    HoveredPanel hovered(model);
    ASSERT_TRUE(hovered.start());
    NotchPanel& panel = hovered.panel;
    const QPointF& seen = hovered.seen;

    // xdotool's mousemove warps the pointer: no device moved, so the server sends no raw motion,
    // only what a window it enters or leaves is told. Onto the pill, then down the screen, as a user
    // driving the desktop with a script (or a program that warps the pointer) does.
    ASSERT_TRUE(xdotool({"mousemove", "960", "400"}));
    ASSERT_TRUE(xdotool({"mousemove", "960", "10"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hovering(); }, 3000)) << "the warp onto the pill was not seen";
    time.clock.advance(NotchModel::kHoverDelay);
    ASSERT_TRUE(model.isOpen()) << "hovering the pill opens the panel";
    const QRectF open = model.hitRect();
    ASSERT_GT(open.height(), 60);
    // The pointer goes where the server takes the island to be, once the window holds it.
    const auto shape = [&] { return QList<QRect>{open.toRect().translated(-panel.geometry().topLeft())}; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11::inputShape(panel.winId()) == shape(); }, 3000));

    // Inside the open panel still hovering; then well below it.
    const QPoint inside(960, int(open.bottom()) - 20);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(inside.x()), QString::number(inside.y())}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == inside; }, 3000));
    ASSERT_TRUE(model.hovering());
    ASSERT_TRUE(xdotool({"mousemove", "960", "900"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.hovering(); }, 3000))
        << "the pointer left the open panel unseen: it stays open";
    EXPECT_TRUE(model.isOpen()) << "closed before the leave delay";
    time.clock.advance(NotchModel::collapseDelay());
    EXPECT_FALSE(model.isOpen());
}

TEST(PeerNotchPanelX11, DesktopShowsBesideTheIsland) {
    LUMBRA_RUN_IN_X11_CHILD("PeerNotchPanelX11.DISABLED_DesktopBesideTheIsland");
}

TEST(PeerNotchPanelX11, DesktopShowsBesideTheIslandWithACompositor) {
    if (QStandardPaths::findExecutable("xcompmgr").isEmpty()) GTEST_SKIP() << "xcompmgr is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerNotchPanelX11.DISABLED_DesktopBesideTheIslandComposited");
}

namespace {

constexpr QRgb kDesktop = qRgb(40, 120, 200);

// A spot of the screen and whether it must show the desktop (else the island's black).
struct Spot {
    QPoint at;
    bool desktop;
};

// Inside the panel's frame but beside the island (far enough for the open panel's shadow), and on
// the island near its left edge (past the flare of its top corners), where no face draws.
QList<Spot> spots(const QRect& frame, const QRect& island, bool withIsland) {
    QList<Spot> out{{frame.topLeft() + QPoint(8, 8), true},
                    {frame.topRight() + QPoint(-8, 8), true},
                    {QPoint(island.left() - 40, island.top() + 6), true},
                    {QPoint(island.right() + 40, island.top() + 6), true},
                    {QPoint(island.center().x(), island.bottom() + 40), true},
                    {QPoint(frame.center().x(), frame.bottom() - 8), true}};
    if (withIsland) out << Spot{QPoint(island.left() + 20, island.center().y()), false};
    return out;
}

// The spots that show the wrong thing, as text; empty when all are right.
QString wrongSpots(X11Probe& probe, const QList<Spot>& list, QRgb desktop = kDesktop) {
    QString out;
    for (const Spot& s : list) {
        const QRgb p = probe.pixel(s.at);
        const bool right =
            s.desktop ? (p & 0xFFFFFF) == (desktop & 0xFFFFFF) : qRed(p) <= 8 && qGreen(p) <= 8 && qBlue(p) <= 8;
        if (!right)
            out += QString("(%1, %2) shows #%3 instead of %4; ")
                       .arg(s.at.x())
                       .arg(s.at.y())
                       .arg(p & 0xFFFFFF, 6, 16, QChar('0'))
                       .arg(s.desktop ? "the desktop" : "the island");
    }
    return out;
}

// The panel over another program's window of another colour, the island at rest.
struct PanelOverDesktop {
    explicit PanelOverDesktop(QRgb colour = kDesktop) : desktop(colour) { Defaults::shared().remove("showOn"); }

    void show() {
        ASSERT_TRUE(probe.ok());
        ASSERT_TRUE(probe.coverDesktop(desktop));
        Motion::setSettleAtOnce(true);
        ASSERT_TRUE(NotchPlacement::place(&panel, model));
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        ASSERT_EQ(panel.frame(), QRect(410, 0, 1100, 700));
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(window()) == panel.geometry(); }, 3000));
    }
    xcb_window_t window() const { return xcb_window_t(panel.winId()); }

    // The island as drawn once it has come to rest, on the screen; the window where the panel put it.
    QRect island() {
        IslandOutline& outline = panel.view()->animatedOutline();
        EXPECT_TRUE(QTest::qWaitFor([&] { return outline.settled() && outline.value().size == model.size(); }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.rootGeometry(window()) == panel.geometry(); }, 3000));
        return panel.view()->islandRect().translated(panel.geometry().topLeft()).toRect();
    }

    // The closed island, then the open panel: the desktop beside them, the island's black on them.
    void expectDesktopBesideIsland(bool checkOpenIsland) {
        const QRect frame = panel.frame();
        model.close();
        const QRect closed = island();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return wrongSpots(probe, spots(frame, closed, true), desktop).isEmpty(); }, 3000))
            << "closed: " << wrongSpots(probe, spots(frame, closed, true), desktop).toStdString();
        model.open(Tab::Home);
        const QRect open = island();
        EXPECT_GT(open.width(), 600);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return wrongSpots(probe, spots(frame, open, checkOpenIsland), desktop).isEmpty(); }, 3000))
            << "open: " << wrongSpots(probe, spots(frame, open, checkOpenIsland), desktop).toStdString();
        model.close();
    }

    QRgb desktop;
    X11Probe probe;
    NotchModel& model = NotchModel::shared();
    NotchPanel panel{model};
};

// The region the window asks a compositor to blur behind; none without the property.
std::optional<QRegion> blurOf(X11Probe& probe, xcb_window_t window) {
    const QList<uint32_t> v = probe.cardinals(window, "_KDE_NET_WM_BLUR_BEHIND_REGION", XCB_ATOM_CARDINAL);
    if (v.isEmpty()) return std::nullopt;
    QRegion r;
    for (qsizetype i = 0; i + 3 < v.size(); i += 4) r += QRect(int(v[i]), int(v[i + 1]), int(v[i + 2]), int(v[i + 3]));
    return r;
}

// xcompmgr, with its own shadows when asked; false when it took no compositing selection.
bool startXcompmgr(QProcess& compositor, NotchPanel& panel, const QStringList& args) {
    compositor.setProcessChannelMode(QProcess::ForwardedChannels);
    compositor.start("xcompmgr", args);
    if (!compositor.waitForStarted(3000)) return false;
    return QTest::qWaitFor([&] { return panel.compositing(); }, 8000);
}

} // namespace

TEST(PeerNotchPanelX11, DISABLED_DesktopBesideTheIsland) {
    LUMBRA_REQUIRE_X11_CHILD();
    PanelOverDesktop d;
    ASSERT_NO_FATAL_FAILURE(d.show());
    ASSERT_FALSE(d.panel.compositing());
    EXPECT_EQ(d.probe.depth(d.window()), 24);
    d.expectDesktopBesideIsland(true);
}

TEST(PeerNotchPanelX11, DISABLED_DesktopBesideTheIslandComposited) {
    LUMBRA_REQUIRE_X11_CHILD();
    PanelOverDesktop d;
    ASSERT_NO_FATAL_FAILURE(d.show());

    QProcess compositor;
    ASSERT_TRUE(startXcompmgr(compositor, d.panel, {})) << "xcompmgr took no compositing selection";
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.probe.depth(d.window()) == 32; }, 3000));
    // The open panel's glass may let the desktop through: only the spots beside it are certain.
    d.expectDesktopBesideIsland(false);

    // The glass asks for the blur of what lies behind the island's outline, following it as it
    // opens; without a compositor it asks for nothing.
    const auto outline = [&] { return TranslucentWindow::regionOf(d.panel.view()->outline()) & d.panel.rect(); };
    d.island();
    EXPECT_TRUE(QTest::qWaitFor([&] { return blurOf(d.probe, d.window()) == outline(); }, 3000));
    d.model.open(Tab::Home);
    d.island();
    EXPECT_TRUE(QTest::qWaitFor([&] { return blurOf(d.probe, d.window()) == outline(); }, 3000));
    EXPECT_GT(outline().boundingRect().width(), 600);
    d.model.close();
    d.island();

    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished(3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.panel.compositing(); }, 5000));
    EXPECT_EQ(d.probe.depth(d.window()), 24);
    EXPECT_EQ(blurOf(d.probe, d.window()), std::nullopt);
    d.expectDesktopBesideIsland(true);
}

TEST(PeerNotchPanelX11, ACompositorsShadowHugsTheIsland) {
    if (QStandardPaths::findExecutable("xcompmgr").isEmpty()) GTEST_SKIP() << "xcompmgr is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerNotchPanelX11.DISABLED_ShadowHugsTheIsland");
}

TEST(PeerNotchPanelX11, DISABLED_ShadowHugsTheIsland) {
    LUMBRA_REQUIRE_X11_CHILD();
    // White beneath, where any dimming shows.
    PanelOverDesktop d(qRgb(255, 255, 255));
    ASSERT_NO_FATAL_FAILURE(d.show());
    // xcompmgr's own shadows: it ignores the request for none and shadows each window's rectangle.
    QProcess compositor;
    ASSERT_TRUE(startXcompmgr(compositor, d.panel, {"-c"})) << "xcompmgr took no compositing selection";
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.probe.depth(d.window()) == 32; }, 3000));

    // The window holds the closed pill and its hit band, no more.
    const QRect pill = d.island();
    const QRect closed = d.panel.geometry();
    EXPECT_LE(closed.width(), pill.width() + 2);
    EXPECT_LE(closed.height(), pill.height() + int(NotchModel::kClosedBand) + 1);
    // The desktop stays white everywhere in the frame but close to the pill, where the
    // compositor's shadow may fall.
    d.expectDesktopBesideIsland(false);
    const QRect frame = d.panel.frame();
    const QRect nearPill = pill.adjusted(-45, 0, 45, 45);
    const auto dimmed = [&] {
        const QImage shot = d.probe.grab(frame);
        QString out;
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7) {
                const QPoint at = frame.topLeft() + QPoint(x, y);
                if (nearPill.contains(at)) continue;
                if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    out = QString("(%1, %2) shows #%3").arg(at.x()).arg(at.y()).arg(shot.pixel(x, y) & 0xFFFFFF, 6, 16);
                    return out;
                }
            }
        return out;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return dimmed().isEmpty(); }, 3000)) << dimmed().toStdString();

    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished(3000));
}
