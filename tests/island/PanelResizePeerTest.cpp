// The open panel on a real X server with openbox, the pointer moved as a device moves it: a click
// on the tab strip that switches to a narrower tab neither moves the strip from under the pointer
// nor counts as the pointer leaving when the panel then narrows past it. The parent test starts
// Xvfb and openbox and runs the X11 half in a child process.
#include "core/Motion.h"
#include "core/NotchModel.h"
#include "island/NotchView.h"
#include "island/TabStrip.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/x11/X11.h"
#include "settings/SettingsData.h"
#include "support/HoveredPanel.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QAbstractButton>
#include <QCursor>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool xdotool(const QStringList& args) { return QProcess::execute("xdotool", args) == 0; }

// Device motion in small relative steps (an absolute move is a warp, which no device makes).
void glide(QPoint from, QPoint to) {
    const int steps = 8;
    QPoint at = from;
    for (int i = 1; i <= steps; ++i) {
        const QPoint next = from + (to - from) * i / steps;
        xdotool({"mousemove_relative", "--", QString::number(next.x() - at.x()), QString::number(next.y() - at.y())});
        at = next;
    }
}

} // namespace

TEST(PeerPanelResizeX11, ANarrowerTabChosenOnTheStripNeitherMovesNorClosesThePanel) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    LUMBRA_RUN_IN_X11_CHILD("PeerPanelResizeX11.DISABLED_InsideX");
}

TEST(PeerPanelResizeX11, DISABLED_InsideX) {
    LUMBRA_REQUIRE_X11_CHILD();
    X11Probe probe;
    ASSERT_TRUE(probe.ok());
    ASSERT_TRUE(probe.coverDesktop(qRgb(40, 120, 200)));
    registerSettingDefaults();
    ScopedManualClock time;
    Motion::setSettleAtOnce(true);
    Defaults& d = Defaults::shared();
    d.remove("showOn");
    d.set("autoCollapse", true);
    d.set("collapseDelay", 0.25);
    NotchModel& model = NotchModel::shared();
    HoveredPanel hovered(model);
    ASSERT_TRUE(hovered.start());
    NotchPanel& panel = hovered.panel;
    const QPointF& seen = hovered.seen;

    model.open(Tab::Home);
    const QRectF home = model.hitRect();
    const auto shapeIs = [&](const QRectF& r) {
        return X11::inputShape(panel.winId()) == QList<QRect>{r.toRect().translated(-panel.geometry().topLeft())};
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shapeIs(home); }, 5000));
    TabStrip* strip = panel.view()->findChild<TabStrip*>();
    ASSERT_TRUE(strip);
    const qsizetype at = strip->tabs().indexOf(Tab::Clipboard);
    ASSERT_GE(at, 0) << "the clipboard tab is on the strip";
    QAbstractButton* button = strip->buttons().at(at);
    const QPoint aim = button->mapToGlobal(button->rect().center());
    ASSERT_TRUE(home.contains(aim));

    // Onto the panel from below the island, then onto the clipboard icon, and click.
    ASSERT_TRUE(
        xdotool({"mousemove", QString::number(int(home.center().x())), QString::number(int(home.center().y()))}));
    glide(home.center().toPoint(), aim);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == QPointF(aim); }, 5000));
    ASSERT_TRUE(model.hovering());
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.tab() == Tab::Clipboard; }, 5000)) << "the click chose the tab";

    // The strip stays where it was aimed at while the pointer is on it: the icon is still under it.
    EXPECT_DOUBLE_EQ(model.hitRect().width(), home.width());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QAbstractButton* now = strip->buttons().value(strip->tabs().indexOf(Tab::Clipboard));
            return now && now->rect().contains(now->mapFromGlobal(aim));
        },
        5000))
        << "the icon moved from under the pointer";

    // Down into the page, beside where the narrower panel will be: the panel takes its own width
    // and passes the pointer, which the server reports as a crossing. That is no leave.
    const QPoint beside(int(home.right()) - 30, int(home.top()) + 200);
    glide(aim, beside);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == QPointF(beside); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hitRect().width() < home.width(); }, 5000));
    ASSERT_FALSE(model.hitRect().contains(beside));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shapeIs(model.hitRect()); }, 5000));
    xdotool({"mousemove_relative", "--", "1", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == QPointF(beside + QPoint(1, 1)); }, 5000));
    EXPECT_TRUE(model.hovering());
    time.clock.advance(1);
    EXPECT_TRUE(model.isOpen()) << "the panel closed under the pointer";

    // Really away: it closes after the delay.
    const QPoint away(int(home.right()) + 200, int(home.bottom()) + 150);
    glide(beside + QPoint(1, 1), away);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.hovering(); }, 5000));
    time.clock.advance(0.3);
    EXPECT_FALSE(model.isOpen());
}
