// The activity tracker and its orb against a real X server: synthetic clicks, wheel steps and
// typing through XTest, an xterm in front for screen time, and the orb's place on the screen.
#include "desktop/KeyWatcher.h"
#include "platform/files/Defaults.h"
#include "platform/x11/KeyMonitor.h"
#include "trackers/ActivityOrb.h"
#include "trackers/ActivityTracker.h"

#include "support/OffMain.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Runs xdotool while the event loop keeps turning; false when it is not installed or failed.
bool xdotool(const QStringList& args) {
    const QString program = QStandardPaths::findExecutable("xdotool");
    if (program.isEmpty()) return false;
    QProcess p;
    p.start(program, args);
    if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 10000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

TEST(ActivityX11, CountsClicksAndKeys) { LUMBRA_RUN_IN_X11_CHILD("ActivityX11.DISABLED_CountsInsideX"); }

TEST(ActivityX11, DISABLED_CountsInsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) {
        std::printf("LUMBRA-SKIP: xdotool is not installed\n");
        return;
    }
    QTemporaryDir dir;
    Defaults d{QString()};
    d.set("activity.enabled", true);
    d.set("hud.keystroke", true);
    d.set("hud.keystrokeShortcutsOnly", true);
    ActivityTracker tracker(dir.filePath("days.json"), d, ActivityTracker::Inputs{});
    tracker.sync();
    ASSERT_TRUE(tracker.clickMonitorInstalled());

    KeyMonitor keys;
    QString why;
    ASSERT_TRUE(keys.start(&why)) << why.toStdString();
    QStringList huds;
    KeyWatcher::Sinks sinks;
    sinks.count = [&tracker] { tracker.keyPressed(); };
    sinks.hud = [&huds](const QString& text) { huds << text; };
    QObject::connect(&keys, &KeyMonitor::pressed, [&](quint16 code, quint32 flags, bool repeat) {
        KeyWatcher::handle(code, flags, repeat, d, sinks);
    });
    // Made after the tracker's click monitor: its pointer events must not cost the key feed.
    ActivityTracker other(dir.filePath("other.json"), d, ActivityTracker::Inputs{});
    other.sync();

    ASSERT_TRUE(xdotool({"mousemove", "200", "200"}));
    // Wheel steps first: by the time the last real press is counted they have all been seen. Every
    // button counts: three middle clicks, back and forward, two left and a right one.
    ASSERT_TRUE(xdotool({"click", "4", "click", "5", "click", "2", "click", "2", "click", "2",
                         "click", "8", "click", "9", "click", "1", "click", "1", "click", "3"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tracker.today().clicks >= 8; }, 5000)) << tracker.today().clicks;
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(tracker.today().clicks, 8);

    ASSERT_TRUE(xdotool({"type", "--delay", "20", "hello"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tracker.today().keys >= 5; }, 5000)) << tracker.today().keys;
    EXPECT_TRUE(huds.isEmpty()) << huds.join(' ').toStdString();
    ASSERT_TRUE(xdotool({"key", "super+c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !huds.isEmpty(); }, 5000));
    EXPECT_EQ(huds, QStringList{"Super+C"});
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(tracker.today().keys, 6);

    // Switched off, the click monitor goes.
    d.set("activity.enabled", false);
    tracker.sync();
    EXPECT_FALSE(tracker.clickMonitorInstalled());
}

TEST(ActivityX11, CountsTheFrontXterm) { LUMBRA_RUN_IN_X11_CHILD("ActivityX11.DISABLED_XtermInsideX"); }

TEST(ActivityX11, DISABLED_XtermInsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    const QString xterm = QStandardPaths::findExecutable("xterm");
    if (xterm.isEmpty()) {
        std::printf("LUMBRA-SKIP: xterm is not installed\n");
        return;
    }
    QTemporaryDir dir;
    Defaults d{QString()};
    d.set("screenTime.enabled", true);
    QObject owner;
    ActivityTracker tracker(dir.filePath("days.json"), d, ActivityTracker::systemInputs(&owner));
    QProcess term;
    term.start(xterm, {"-title", "activity-term"});
    ASSERT_TRUE(term.waitForStarted());
    // Each tick asks; the name arrives from a worker after the window became the active one.
    const bool counted = QTest::qWaitFor(
        [&] {
            tracker.tick();
            return tracker.today().apps.value("XTerm") >= 2;
        },
        15000);
    const auto seconds = [&] { return tracker.today().apps.value("XTerm"); };
    if (!counted) term.kill();
    ASSERT_TRUE(counted) << QStringList(tracker.today().apps.keys()).join(',').toStdString();
    // Closed, it leaves no window in front: the name it had is not counted on and on.
    term.kill();
    term.waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const double before = seconds();
            tracker.tick();
            return seconds() == before;
        },
        15000));
    const double closed = seconds();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(settleQueued());
        tracker.tick();
    }
    EXPECT_EQ(seconds(), closed);
    tracker.save();
    EXPECT_EQ(ActivityTracker(dir.filePath("days.json"), d, {}).today().apps.contains("XTerm"), true);
}

TEST(ActivityX11, TheOrbKeepsItsPlace) { LUMBRA_RUN_IN_X11_CHILD("ActivityX11.DISABLED_OrbInsideX"); }

TEST(ActivityX11, DISABLED_OrbInsideX) {
    LUMBRA_ONLY_IN_X11_CHILD();
    Defaults& d = Defaults::shared();
    d.set("activity.orb", true);
    d.set("activity.enabled", false);
    ActivityOrb::sync();
    EXPECT_EQ(ActivityOrb::window(), nullptr) << "not without activity tracking";

    d.set("activity.enabled", true);
    ActivityOrb::sync();
    QWidget* orb = ActivityOrb::window();
    ASSERT_NE(orb, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(orb));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(orb->size(), QSize(84, 84));
    const QRect expected = ActivityOrb::defaultFrame(area);
    ASSERT_TRUE(QTest::qWaitFor([&] { return orb->frameGeometry().topLeft() == expected.topLeft(); }, 3000))
        << orb->frameGeometry().x() << "," << orb->frameGeometry().y();
    EXPECT_EQ(expected.right(), area.right() - 26);
    EXPECT_EQ(expected.bottom(), area.bottom() - 30);

    // Settings changes while it shows leave it where it is.
    ActivityOrb::sync();
    ActivityOrb::sync();
    EXPECT_EQ(ActivityOrb::window(), orb);
    EXPECT_EQ(orb->frameGeometry().topLeft(), expected.topLeft());

    // Dragged by its background.
    const QPoint grab = orb->mapToGlobal(QPoint(10, 42));
    ASSERT_TRUE(xdotool({"mousemove", QString::number(grab.x()), QString::number(grab.y()), "mousedown", "1"}));
    ASSERT_TRUE(xdotool({"mousemove", QString::number(grab.x() - 300), QString::number(grab.y() - 200)}));
    ASSERT_TRUE(
        xdotool({"mousemove", QString::number(grab.x() - 400), QString::number(grab.y() - 300), "mouseup", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return orb->frameGeometry().x() < expected.x() - 200; }, 5000))
        << orb->frameGeometry().x() << "," << orb->frameGeometry().y();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return d.stringOr(ActivityOrb::kFrameKey, {}).startsWith(QString::number(orb->x()) + ","); }, 3000));
    const QPoint dragged = orb->pos();

    // "Hide Orb" turns the setting off; the next sync hides it.
    QTimer::singleShot(0, [] {
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000)) return;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_EQ(menu->actions()[0]->text(), "Hide Orb");
            menu->actions()[0]->trigger();
            menu->close();
        }
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(40, 40), orb->mapToGlobal(QPoint(40, 40)));
    QCoreApplication::sendEvent(orb, &menuEvent);
    EXPECT_FALSE(d.boolValue("activity.orb"));
    ActivityOrb::sync();
    EXPECT_EQ(ActivityOrb::window(), nullptr);

    // Shown again, it comes back where it was dragged.
    d.set("activity.orb", true);
    ActivityOrb::sync();
    orb = ActivityOrb::window();
    ASSERT_NE(orb, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(orb));
    EXPECT_TRUE(QTest::qWaitFor([&] { return orb->pos() == dragged; }, 3000)) << orb->x() << "," << orb->y();

    // A frame saved for a screen that is gone is not used.
    EXPECT_FALSE(ActivityOrb::savedFrame("5000,5000,84,84", {area}).has_value());
    EXPECT_EQ(ActivityOrb::savedFrame("10,20,84,84", {area}), QRect(10, 20, 84, 84));
    EXPECT_FALSE(ActivityOrb::savedFrame("10,20", {area}).has_value());
}
