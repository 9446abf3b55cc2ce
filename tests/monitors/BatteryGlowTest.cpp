// The screen glow of the low-battery and full-charge alerts: its timing offscreen, and its windows
// on a private X server with two screens and no compositor.
#include "monitors/ScreenGlow.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/Compositing.h"
#include "platform/x11/X11.h"
#include "settings/SettingsData.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

bool covers(const QList<QRect>& rects, QPoint p) {
    return std::any_of(rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(p); });
}

} // namespace

TEST(ScreenGlow, RisesHoldsAndFades) {
    const std::pair<double, double> points[] = {{0, 0},   {0.4, 0.9}, {0.8, 0.9}, {1.2, 0.9},
                                                {2.4, 0}, {2.6, 0},   {-1, 0}};
    for (const auto& [t, opacity] : points) EXPECT_NEAR(ScreenGlow::opacity(t), opacity, 1e-9) << t;
    // Eased out on the way up (ahead of a straight line), eased in on the way down (above one).
    EXPECT_GT(ScreenGlow::opacity(0.2), 0.45);
    EXPECT_GT(ScreenGlow::opacity(1.8), 0.45);
    EXPECT_LT(ScreenGlow::opacity(0.1), ScreenGlow::opacity(0.2));
    EXPECT_GT(ScreenGlow::opacity(1.5), ScreenGlow::opacity(2.0));
}

TEST(ScreenGlow, NothingWhileTheSettingIsOff) {
    registerSettingDefaults();
    ScreenGlow::flash(Qt::red);
    EXPECT_TRUE(ScreenGlow::windows().isEmpty());
}

TEST(ScreenGlow, TheBlurredRingStaysInsideTheScreen) {
    const QImage ring = ScreenGlow::ring(QSize(400, 300), Qt::red);
    ASSERT_EQ(ring.size(), QSize(400, 300));
    // Strong at the edge's middle, nothing in the centre.
    EXPECT_GT(qAlpha(ring.pixel(9, 150)), 60);
    EXPECT_EQ(qAlpha(ring.pixel(200, 150)), 0);
    EXPECT_GT(qAlpha(ring.pixel(60, 150)), 0) << "the blur spreads inwards";
}

TEST(ScreenGlowPeer, RingsOnEveryScreenLetClicksThrough) {
    XvfbSession x;
    QString why;
    if (!x.start(&why, {1920, 1080}, {1280, 720})) GTEST_SKIP() << "no private X session: " << why.toStdString();
    const XvfbSession::Child child = x.runChild("ScreenGlowPeer.DISABLED_Child");
    ASSERT_TRUE(child.finished) << child.output.toStdString();
    const qsizetype skip = child.output.indexOf("LUMBRA-SKIP: ");
    if (skip >= 0) GTEST_SKIP() << child.output.mid(skip).section('\n', 0, 0).toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains("[  PASSED  ] 1 test")) << child.output.toStdString();
}

TEST(ScreenGlowPeer, DISABLED_Child) {
    LUMBRA_REQUIRE_X11_CHILD();
    registerSettingDefaults();
    ScopedManualClock clock;
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    Compositing::shared().refresh();
    ASSERT_FALSE(Compositing::shared().active());

    // Off: the alert shows no glow.
    ScreenGlow::flash(Qt::red);
    EXPECT_TRUE(ScreenGlow::windows().isEmpty());

    // Another program's window under the left edge of the first screen.
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    probe.create(QRect(0, 300, 300, 300));

    Defaults::shared().set("battery.screenGlow", true);
    ScreenGlow::flash(Qt::red);
    const QList<QWidget*> windows = ScreenGlow::windows();
    ASSERT_EQ(windows.size(), 2);
    QList<QScreen*> on;
    for (QWidget* w : windows) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        on << w->screen();
        EXPECT_EQ(w->geometry(), w->screen()->geometry());
        const QRect r = w->rect();
        // Cut to the ring: its edge is in, its middle is a hole; nothing takes input.
        QList<QRect> shape;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(shape = X11::boundingShape(w->winId())).isEmpty(); }, 3000));
        EXPECT_TRUE(covers(shape, QPoint(9, r.height() / 2)));
        EXPECT_TRUE(covers(shape, QPoint(r.width() / 2, r.height() - 5)));
        EXPECT_FALSE(covers(shape, r.center()));
        EXPECT_FALSE(covers(shape, QPoint(30, r.height() / 2)));
        EXPECT_TRUE(X11::inputShape(w->winId()).isEmpty());
    }
    EXPECT_NE(on[0], on[1]) << "one window on each screen";

    // A click on the ring reaches the window beneath.
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--screen", "0", "8", "450", "click", "1"}), 0);
    EXPECT_EQ(probe.presses(3000), 1);
    EXPECT_EQ(probe.lastPress, QPoint(8, 450));

    // Gone at 2.6 s.
    clock.clock.advance(2.55);
    EXPECT_EQ(ScreenGlow::windows().size(), 2);
    clock.clock.advance(0.06);
    EXPECT_TRUE(ScreenGlow::windows().isEmpty());
}
