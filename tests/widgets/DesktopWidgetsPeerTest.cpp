// Widget windows under a real window manager: their hints, their layer below ordinary windows and
// the frame they keep across a restart.
#include "platform/files/Defaults.h"
#include "platform/x11/X11.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "widgets/DesktopWidget.h"
#include "widgets/DesktopWidgets.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void setOn(const char* id, bool on) { Defaults::shared().set(DesktopWidgets::settingKey(id), on); }

QWidget* shown(const char* id) {
    QWidget* w = DesktopWidgets::windows().value(id);
    return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

// The client window's place in the window manager's stacking order, bottom first; -1 if absent.
qsizetype stackIndex(X11Probe& probe, xcb_window_t w) {
    return probe.cardinals(probe.root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW).indexOf(w);
}

constexpr QPoint kMoved(200, 240);

} // namespace

TEST(PeerDesktopWidgetsX11, HintsAndLayer) {
    LUMBRA_RUN_IN_X11_CHILD("PeerDesktopWidgetsX11.DISABLED_HintsAndLayerInsideX");
}

// Each test process has its own HOME, so the two runs hand the store over through a file of the
// parent's.
static QString handOver() { return qEnvironmentVariable("LUMBRA_WIDGET_STORE"); }

TEST(PeerDesktopWidgetsX11, KeepsItsFrameOverARestart) {
    XvfbSession x;
    LUMBRA_REQUIRE_XVFB(x);
    const QString store = QDir::home().filePath("handed-over.conf");
    qputenv("LUMBRA_WIDGET_STORE", store.toUtf8());
    for (const char* step :
         {"PeerDesktopWidgetsX11.DISABLED_MoveInsideX", "PeerDesktopWidgetsX11.DISABLED_ReturnInsideX"}) {
        const XvfbSession::Child child = x.runChild(step);
        ASSERT_TRUE(child.finished) << child.output.toStdString();
        if (child.output.contains("LUMBRA-SKIP: ")) GTEST_SKIP() << child.output.toStdString();
        EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
        EXPECT_TRUE(child.output.contains("[  PASSED  ] 1 test")) << child.output.toStdString();
    }
}

TEST(PeerDesktopWidgetsX11, DISABLED_HintsAndLayerInsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    setOn("clock", true);
    setOn("timer", true);
    DesktopWidgets::sync();
    QWidget* clock = shown("clock");
    ASSERT_TRUE(clock);
    const auto w = xcb_window_t(clock->winId());
    const QList<uint32_t> state = probe.cardinals(w, "_NET_WM_STATE", XCB_ATOM_ATOM);
    // A manager without a sticky state (openbox) keeps the window on every desktop by its desktop
    // number alone and drops the state.
    const QList<uint32_t> supported = probe.cardinals(probe.root, "_NET_SUPPORTED", XCB_ATOM_ATOM);
    for (const char* s :
         {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        if (supported.contains(probe.atom(s))) EXPECT_TRUE(state.contains(probe.atom(s))) << s;
    EXPECT_TRUE(state.contains(probe.atom("_NET_WM_STATE_BELOW")));
    EXPECT_FALSE(state.contains(probe.atom("_NET_WM_STATE_ABOVE")));
    EXPECT_EQ(probe.cardinals(w, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<uint32_t>{0xFFFFFFFF});
    EXPECT_EQ(probe.cardinals(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM).value(0),
              probe.atom("_NET_WM_WINDOW_TYPE_UTILITY"));

    // Another program's ordinary window over the same place stays above the widget, even after the
    // widget is raised.
    probe.create(clock->geometry().adjusted(-20, -20, 20, 20));
    WindowManagerEcho echo(probe.c);
    QTRY_VERIFY_WITH_TIMEOUT(echo.answered() && stackIndex(probe, probe.window) >= 0, 5000);
    clock->raise();
    echo.ask();
    QTRY_VERIFY_WITH_TIMEOUT(echo.answered(), 5000);
    EXPECT_LT(stackIndex(probe, w), stackIndex(probe, probe.window));
}

TEST(PeerDesktopWidgetsX11, DISABLED_MoveInsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    setOn("clock", true);
    DesktopWidgets::sync();
    QWidget* clock = shown("clock");
    ASSERT_TRUE(clock);
    const QString stored = DesktopWidgets::frameText(QRect(kMoved, QSize(170, 170)));
    const auto kept = [] { return Defaults::shared().stringOr(DesktopWidgets::frameKey("clock"), QString()); };
    // The user presses on its background and it moves (a drag by the window manager or, when it
    // does not take the drag, by the widget itself).
    auto* content = clock->findChild<DesktopWidget*>();
    ASSERT_TRUE(content);
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(85, 85));
    clock->move(kMoved);
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(85, 85));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->pos() == kMoved; }, 5000))
        << clock->pos().x() << "," << clock->pos().y();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept() == stored; }, 5000)) << kept().toStdString();

    // A compositor comes and goes: the window is made anew twice, stays where the user put it and
    // stores no other place.
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    const WId first = clock->winId();
    probe.becomeCompositor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->winId() != first; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clock));
    const WId second = clock->winId();
    const auto placed = [&](WId id) {
        return QTest::qWaitFor([&] { return probe.rootGeometry(xcb_window_t(id)).topLeft() == kMoved; }, 5000);
    };
    EXPECT_TRUE(placed(second)) << probe.rootGeometry(xcb_window_t(second)).x() << ","
                                << probe.rootGeometry(xcb_window_t(second)).y();
    probe.stopCompositor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->winId() != second; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clock));
    EXPECT_TRUE(placed(clock->winId()));
    EXPECT_EQ(clock->pos(), kMoved);
    EXPECT_EQ(kept(), stored);
    // Off and on again: back where it was dragged.
    setOn("clock", false);
    DesktopWidgets::sync();
    setOn("clock", true);
    DesktopWidgets::sync();
    clock = shown("clock");
    ASSERT_TRUE(clock);
    QTRY_COMPARE_WITH_TIMEOUT(clock->pos(), kMoved, 5000);
    Defaults::shared().sync();
    ASSERT_TRUE(QFile::copy(Defaults::shared().filePath(), handOver()));
}

TEST(PeerDesktopWidgetsX11, DISABLED_ReturnInsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    // A new process on the store the last one left.
    Defaults last(handOver());
    ASSERT_TRUE(last.boolValue("widget.clock"));
    for (const QString& key : {QString("widget.clock"), DesktopWidgets::frameKey("clock")})
        Defaults::shared().set(key, last.object(key));
    DesktopWidgets::sync();
    QWidget* clock = shown("clock");
    ASSERT_TRUE(clock);
    QTRY_COMPARE_WITH_TIMEOUT(clock->pos(), kMoved, 5000);
}
