// The hover card's state machine on a manual clock, and where the card hangs.
#include "ui/HoverCard.h"
#include "core/Motion.h"
#include "platform/base/Clock.h"
#include "ui/HoverLabel.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct HoverCardTest : ::testing::Test {
    HoverCardTest() {
        Motion::setSettleAtOnce(true);
        window.resize(400, 200);
        anchor = new QWidget(&window);
        anchor->setGeometry(300, 10, 30, 28);
        window.show();
    }
    ~HoverCardTest() override { Motion::setSettleAtOnce(false); }
    HoverCard* make(double delay, bool enabled = true) {
        return new HoverCard(
            anchor, delay,
            [this](QWidget* parent) {
                ++built;
                return new HoverLabel(text, parent);
            },
            enabled);
    }
    ScopedManualClock time;
    QWidget window;
    QWidget* anchor;
    QString text = "Lock Screen · hold to turn off the display";
    int built = 0;
};

} // namespace

TEST_F(HoverCardTest, StateTable) {
    HoverCard* card = make(0.45);
    // Crossing in under the delay never shows it.
    card->setOverAnchor(true);
    EXPECT_TRUE(card->pending());
    time.clock.advance(0.44);
    card->setOverAnchor(false);
    EXPECT_FALSE(card->pending());
    time.clock.advance(1);
    EXPECT_FALSE(card->shown());
    EXPECT_EQ(built, 0);

    // Resting shows it after the delay.
    card->setOverAnchor(true);
    time.clock.advance(0.45);
    EXPECT_TRUE(card->shown());
    ASSERT_NE(card->card(), nullptr);
    EXPECT_TRUE(card->card()->isVisible());

    // Leaving hides it 0.15 s later, unless the pointer reaches the card first.
    card->setOverAnchor(false);
    EXPECT_TRUE(card->pending());
    time.clock.advance(0.1);
    card->setOverCard(true);
    EXPECT_FALSE(card->pending());
    time.clock.advance(5);
    EXPECT_TRUE(card->shown());
    card->setOverCard(false);
    time.clock.advance(0.149);
    EXPECT_TRUE(card->shown());
    time.clock.advance(0.002);
    EXPECT_FALSE(card->shown());
    EXPECT_EQ(card->card(), nullptr);
    EXPECT_EQ(built, 1);
}

// The anchor's click opened what the card sums up: the card goes at once and stays away while the
// pointer rests, crossing over to where the card was included; it comes back on the next visit.
TEST_F(HoverCardTest, ADismissedCardWaitsForTheNextVisit) {
    HoverCard* card = make(0.45);
    card->setOverAnchor(true);
    time.clock.advance(0.45);
    ASSERT_TRUE(card->shown());
    card->dismiss();
    EXPECT_FALSE(card->shown());
    EXPECT_EQ(card->card(), nullptr);
    time.clock.advance(5);
    card->setOverCard(true);
    card->setOverCard(false);
    time.clock.advance(5);
    EXPECT_FALSE(card->shown());
    EXPECT_TRUE(card->dismissed());

    card->setOverAnchor(false);
    EXPECT_FALSE(card->dismissed());
    card->setOverAnchor(true);
    time.clock.advance(0.45);
    EXPECT_TRUE(card->shown());
    EXPECT_EQ(built, 2);
    // Dismissed while the pointer is elsewhere, nothing waits.
    card->setOverAnchor(false);
    card->dismiss();
    EXPECT_FALSE(card->dismissed());
}

TEST_F(HoverCardTest, DisabledRunsTheSameButDrawsNothing) {
    HoverCard* card = make(0.25, false);
    card->setOverAnchor(true);
    time.clock.advance(0.25);
    EXPECT_TRUE(card->shown());
    EXPECT_EQ(card->card(), nullptr);
    // Enabling while shown draws it at once; disabling takes it away again.
    card->setEnabled(true);
    EXPECT_NE(card->card(), nullptr);
    card->setEnabled(false);
    EXPECT_EQ(card->card(), nullptr);
}

TEST_F(HoverCardTest, CardHangsBelowTheAnchorsRightEdgeAtItsIdealSize) {
    HoverCard* card = make(0.45);
    card->setOverAnchor(true);
    time.clock.advance(0.45);
    QWidget* frame = card->card();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), &window);
    EXPECT_EQ(frame->geometry().right(), anchor->geometry().right());
    EXPECT_EQ(frame->y(), anchor->y() + HoverCard::kDrop);
    // One line wider than the anchor, reaching out to the left.
    auto* label = frame->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->height(), label->sizeHint().height());
    EXPECT_GE(frame->width(), label->sizeHint().width() + 20);
    EXPECT_LT(frame->x(), anchor->x());
}

TEST_F(HoverCardTest, RegisteredContentIsLookedUpWhenShown) {
    auto* card = new HoverCard(anchor, 0.25, HoverCard::content("test.late"));
    card->setOverAnchor(true);
    time.clock.advance(0.25);
    EXPECT_EQ(card->card(), nullptr); // nothing registered: no card
    card->setOverAnchor(false);
    time.clock.advance(0.15);
    HoverCard::registerContent("test.late", [](QWidget* parent) { return new QLabel("late", parent); });
    card->setOverAnchor(true);
    time.clock.advance(0.25);
    ASSERT_NE(card->card(), nullptr);
    EXPECT_NE(card->card()->findChild<QLabel*>(), nullptr);
}

TEST_F(HoverCardTest, CardGoesWithItsAnchor) {
    HoverCard* card = make(0.1);
    card->setOverAnchor(true);
    time.clock.advance(0.1);
    QPointer<QWidget> frame = card->card();
    ASSERT_TRUE(frame);
    delete anchor;
    EXPECT_FALSE(frame);
}
