// The summary island: showing, dismissal on a virtual clock, hover, click and close, the layout of
// the value line, and the agent mark.
#include "agents/AgentTurns.h"
#include "agents/ClaudeMark.h"
#include "agents/TurnSummaryView.h"

#include "core/Motion.h"
#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "settings/SettingsData.h"
#include "ui/SymbolButton.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each call makes a summary with an identity of its own, even when all the texts are equal.
AgentTurns::Summary sample(const QString& value = "$1.20") {
    AgentTurns::Summary s;
    s.header = "Claude Code · Lumbra";
    s.value = value;
    s.label = "this turn";
    s.detail = "12.5K tokens";
    s.tint = QColor::fromRgbF(0.91f, 0.60f, 0.24f);
    return s;
}

// The manual clock is declared first, so it is in place before the turns are built and until after
// they are gone.
struct Summaries : ::testing::Test {
    ScopedManualClock clock;
    AgentTurns turns;
    NotchModel island;
    void SetUp() override {
        registerSettingDefaults();
        Motion::setSettleAtOnce(true);
    }
    // The motion setting is global, so it is put back for the tests that follow.
    void TearDown() override { Motion::setSettleAtOnce(false); }
    // Only builds the view; a test that needs the summary to be current has to call turns.show()
    // itself.
    std::unique_ptr<TurnSummaryView> view(const AgentTurns::Summary& s) {
        auto v = std::make_unique<TurnSummaryView>(s, turns, island);
        v->resize(480, int(island.notch().height()) + 84);
        v->show();
        return v;
    }
};

TEST_F(Summaries, ASecondSummaryLivesFiveSecondsFromItsOwnPost) {
    const AgentTurns::Summary first = sample();
    turns.show(first);
    turns.armDismiss(5);
    // The first summary would end at 5 s. The second is posted at 3 s and so ends at 8 s; the
    // checks fall at 5.5 s and 8 s.
    clock.clock.advance(3);
    const AgentTurns::Summary second = sample();
    turns.show(second);
    turns.armDismiss(5);
    EXPECT_EQ(turns.current(), second);
    clock.clock.advance(2.5);
    EXPECT_EQ(turns.current(), second) << "not dismissed with the first one's time";
    clock.clock.advance(2.5);
    EXPECT_FALSE(turns.current());
}

// Equality goes by identity: a copy equals its source, while a second summary with the same
// content does not.
TEST_F(Summaries, IdentityIsTheId) {
    const AgentTurns::Summary a = sample("same");
    const AgentTurns::Summary copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_NE(a, sample("same"));
}

TEST_F(Summaries, HoverHoldsAndLeavingDismissesASecondLater) {
    turns.show(sample());
    turns.armDismiss(5);
    auto v = view(*turns.current());
    // The events are sent straight to the view, so the test does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(v.get(), &enter);
    // A minute is far past the five seconds armed above, so only the hover can be keeping the
    // summary.
    clock.clock.advance(60);
    EXPECT_TRUE(turns.current()) << "kept while the pointer rests on it";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(v.get(), &leave);
    // The checks stand at 0.9 s and 1.1 s after leaving, on either side of the one second.
    clock.clock.advance(0.9);
    EXPECT_TRUE(turns.current());
    clock.clock.advance(0.2);
    EXPECT_FALSE(turns.current());
}

TEST_F(Summaries, AClickRunsTheActionOnceAndCloses) {
    int ran = 0;
    AgentTurns::Summary s = sample();
    s.action = [&ran] { ++ran; };
    turns.show(s);
    turns.armDismiss(5);
    auto v = view(s);
    // The point lies on the body of the island, well left of the close button, which starts at 428
    // of the 480.
    QTest::mouseClick(v.get(), Qt::LeftButton, {}, QPoint(200, 60));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(turns.current());
    // The click also cancels the armed dismissal, so no timer is left to hit a later summary.
    EXPECT_FALSE(turns.dismissPending());

    turns.show(s);
    auto again = view(s);
    again->closeButton()->click();
    EXPECT_EQ(ran, 1) << "the close button runs no action";
    EXPECT_FALSE(turns.current());
    EXPECT_EQ(again->closeButton()->toolTip(), "Dismiss");
}

TEST_F(Summaries, BadgeAndLayout) {
    auto v = view(sample());
    // Just under the notch, 24 in from the side; the close button at the trailing edge.
    EXPECT_EQ(v->badgeRect().left(), 24);
    EXPECT_EQ(v->badgeRect().size(), QSizeF(54, 54));
    // The top may lie up to 4 above the nominal 8 under the notch.
    EXPECT_GE(v->badgeRect().top(), island.notch().height() + 8 - 4);
    // QRect::right() is one less than the true edge, hence the 1 added.
    EXPECT_EQ(v->closeButton()->geometry().right() + 1, 480 - 24);
    EXPECT_EQ(v->closeButton()->size(), QSize(28, 28));
    // The image replaces the mark; the render differs where the mark's rays are.
    AgentTurns::Summary pictured = sample();
    QImage red(50, 50, QImage::Format_ARGB32);
    red.fill(Qt::red);
    pictured.image = red;
    auto p = view(pictured);
    const QImage shot = p->grab().toImage();
    // The badge rectangle is in logical units while the grabbed image is in device pixels, so the
    // centre is scaled by the pixel ratio.
    const QPoint centre = p->badgeRect().center().toPoint() * shot.devicePixelRatio();
    EXPECT_EQ(QColor(shot.pixel(centre)).red(), 255);
    const QImage plain = v->grab().toImage();
    EXPECT_NE(plain.pixel(centre), shot.pixel(centre));
}

TEST(SummaryValueLine, TheValueWinsTheRoom) {
    const TurnSummaryView::ValueLine roomy = TurnSummaryView::valueLine("$1.20", "this turn", 300);
    EXPECT_EQ(roomy.valueSize, 26);
    EXPECT_EQ(roomy.value, "$1.20");
    EXPECT_EQ(roomy.label, "this turn");
    const QString longer = "Extraordinarily Long Name";
    // With ample room and no label, this is the width of the value at full size, the measure for
    // the cases below.
    const double natural = TurnSummaryView::valueLine(longer, QString(), 10000).valueWidth;
    // The label is cut first; the value keeps its size.
    const auto cut = TurnSummaryView::valueLine(longer, "this turn and more", natural + 8 + 20);
    EXPECT_EQ(cut.valueSize, 26);
    EXPECT_EQ(cut.value, longer);
    // The room given is the value, a gap of 8 and 20 more, so 20 is all the label can take.
    EXPECT_LE(cut.labelWidth, 20);
    EXPECT_NE(cut.label, "this turn and more");
    // Too narrow even alone: it shrinks, never below 60 %, and the label goes.
    const auto shrunk = TurnSummaryView::valueLine(longer, "this turn", natural * 0.8);
    // Four fifths of the natural width is still above the 60 % floor, so shrinking alone makes the
    // value fit.
    EXPECT_LT(shrunk.valueSize, 26);
    EXPECT_GE(shrunk.valueSize, 26 * 0.6);
    EXPECT_LE(shrunk.valueWidth, natural * 0.8);
    EXPECT_TRUE(shrunk.label.isEmpty());
    const auto floor = TurnSummaryView::valueLine(longer, "this turn", 40);
    // At 40 wide the size stops at 15.6, and the text itself has to be cut to fit.
    EXPECT_DOUBLE_EQ(floor.valueSize, 26 * 0.6);
    EXPECT_NE(floor.value, longer) << "cut past the floor";
    EXPECT_LE(floor.valueWidth, 40);
}

TEST(ClaudeMark, LineWidthAndRays) {
    // The line is a tenth of the 13, not of the 15.
    EXPECT_DOUBLE_EQ(ClaudeMark::lineWidth(QSizeF(13, 15)), 1.3);
    // A tenth of 11 would be 1.1; the line never gets thinner than 1.2.
    EXPECT_DOUBLE_EQ(ClaudeMark::lineWidth(QSizeF(11, 11)), 1.2);
    EXPECT_DOUBLE_EQ(ClaudeMark::lineWidth(QSizeF(26, 26)), 2.6);
    const QPainterPath rays = ClaudeMark::rays(QSizeF(26, 26));
    // Each ray is a move and a line, two elements, so even indexes are inner ends and odd ones
    // outer ends.
    EXPECT_EQ(rays.elementCount(), 24) << "twelve segments";
    // The first ray is the longest: it reaches the full radius, at 0.13 rad.
    const QPointF end = rays.elementAt(1);
    EXPECT_NEAR(QLineF(QPointF(13, 13), end).length(), 13, 1e-9);
    // Rays start away from the centre, at 0.16 of the radius of 13, which is 2.08.
    EXPECT_NEAR(QLineF(QPointF(13, 13), rays.elementAt(0)).length(), 13 * 0.16, 1e-9);
    // Element 3 is the outer end of the second ray, which stops at 0.74 of the radius, or 9.62.
    EXPECT_NEAR(QLineF(QPointF(13, 13), rays.elementAt(3)).length(), 13 * 0.74, 1e-9);
}

} // namespace
