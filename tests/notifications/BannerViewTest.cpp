// The full banner and the notifications tab, offscreen: which controls a message and another
// banner get, what Send and Return do, how the pointer and the reply field move the banner's end,
// and the tab's count, rows, Clear and placeholders.
#include "notifications/BannerView.h"
#include "notifications/NotificationsTab.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/IslandButton.h"
#include "ui/Placeholder.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Banner = BannerMirror::Banner;
Banner banner(const QString& app, const QString& title, const QString& body = {}) {
    return Banner::make(app, title, body);
}

class BannerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sender is installed for the whole process and captures this fixture, so TearDown
        // must take it out before the fixture is destroyed.
        BannerMirror::setReplySender([this](const QString& script) {
            scripts << script;
            return true;
        });
    }
    void TearDown() override { BannerMirror::setReplySender(nullptr); }

    ScopedManualClock time;
    BannerMirror mirror;
    // A model of its own, handed to the views, which take the notch height from it; the mirror's
    // notices don't go here.
    NotchModel island;
    QStringList scripts;
};

TEST_F(BannerViewTest, AMessageGetsAReplyFieldAndOthersGetOpen) {
    BannerView message(banner("Messages", "Ann", "on my way"), mirror, island);
    ASSERT_TRUE(message.replyField());
    EXPECT_EQ(message.replyField()->placeholderText(), "Reply to Ann");
    ASSERT_TRUE(message.sendButton());
    EXPECT_FALSE(message.openButton());
    EXPECT_TRUE(message.dismissButton());

    BannerView other(banner("Slack", "Kit", "hi"), mirror, island);
    EXPECT_FALSE(other.replyField());
    EXPECT_FALSE(other.sendButton());
    ASSERT_TRUE(other.openButton());
    // Open and Dismiss sit at the right end.
    other.resize(540, 150);
    other.show();
    // Positions are final only after the window is shown and its layout events have run; before
    // that the comparisons below would read unplaced buttons.
    QApplication::processEvents();
    EXPECT_GT(other.openButton()->x(), 540 / 2);
    EXPECT_LT(other.openButton()->geometry().right(), other.dismissButton()->x());
    // The header must start below the notch plus a gap, or the notch would cover it.
    EXPECT_GE(other.header()->y(), int(island.notch().height()) + BannerView::kBelowNotch);
}

TEST_F(BannerViewTest, SendIsOnWithAnyTextAndSendsOnlyTrimmedText) {
    mirror.show(banner("Messages", "Ann"));
    BannerView view(*mirror.current(), mirror, island);
    QLineEdit* field = view.replyField();
    // The button looks at the raw text while send() looks at the trimmed text, so a single space
    // enables it although nothing would go out.
    for (const auto& [text, enabled] : QList<std::pair<QString, bool>>{{"", false}, {" ", true}, {"x", true}}) {
        field->setText(text);
        EXPECT_EQ(view.sendButton()->isEnabled(), enabled) << text.toStdString();
    }
    // Only spaces: nothing is sent and the banner stays.
    field->setText("  \n ");
    view.send();
    EXPECT_TRUE(mirror.current());

    field->setText("  see you soon ");
    // Return takes the same path as the button. The banner closes at once, while the script
    // reaches the sender later, hence the wait.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(mirror.current());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scripts.isEmpty(); }, 5000));
    EXPECT_TRUE(scripts.first().contains(R"(send "see you soon" to participant "Ann")"));
    // Counts the earlier attempt with only spaces as well: it must not have reached the sender.
    EXPECT_EQ(scripts.size(), 1);
}

TEST_F(BannerViewTest, PointerAndReplyFieldMoveTheBannersEnd) {
    struct Case {
        QString app;
        double stays;
    };
    // The pointer's entry gives a banner a new end, 30 s for a message and 15 s for others, in
    // place of the 12 and 8 it starts with.
    for (const Case& c : QList<Case>{{"Messages", 30}, {"Slack", 15}}) {
        mirror.show(banner(c.app, "Ann"));
        BannerView view(*mirror.current(), mirror, island);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // Sent by hand, so the test needs no real pointer over the view.
        QApplication::sendEvent(&view, &enter);
        time.clock.advance(c.stays - 0.1);
        EXPECT_TRUE(mirror.current()) << c.app.toStdString();
        time.clock.advance(0.2);
        EXPECT_FALSE(mirror.current()) << c.app.toStdString();
    }
    mirror.show(banner("Messages", "Ann"));
    BannerView view(*mirror.current(), mirror, island);
    view.show();
    view.replyField()->setFocus();
    // Qt gives focus to a widget only in an active window, which an offscreen run may not have, so
    // the event is also delivered directly.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(view.replyField(), &in);
    // With the cursor in the reply field the end moves to 120 s: the banner is up at 119 and gone
    // at 120.1, far beyond the 12 s a message has by itself.
    time.clock.advance(119);
    EXPECT_TRUE(mirror.current());
    time.clock.advance(1.1);
    EXPECT_FALSE(mirror.current());
}

TEST_F(BannerViewTest, DismissAndTheHeaderCloseTheBanner) {
    mirror.show(banner("Slack", "Kit"));
    BannerView view(*mirror.current(), mirror, island);
    view.resize(540, 150);
    view.show();
    view.dismissButton()->click();
    EXPECT_FALSE(mirror.current());

    // With no app name the header must still be there to take the click.
    mirror.show(banner("", "No app"));
    BannerView header(*mirror.current(), mirror, island);
    header.resize(540, 150);
    header.show();
    QApplication::processEvents();
    QTest::mouseClick(header.header(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(mirror.current());
}

TEST(NotificationsTab, CountsRowsClearsAndSaysWhyItIsEmpty) {
    EXPECT_EQ(NotificationsTab::countText(1), "1 notification");
    EXPECT_EQ(NotificationsTab::countText(3), "3 notifications");

    ScopedManualClock time;
    BannerMirror mirror;
    Defaults::shared().set("calls.imessage", true);
    // Messages alone being on isn't enough for the tab: it still asks for the mirror setting.
    Defaults::shared().set("notifications.mirror", false);
    NotificationsTab tab(mirror);
    tab.resize(600, 400);
    tab.show();
    ASSERT_TRUE(tab.placeholder());
    EXPECT_EQ(tab.placeholder()->text(), "Turn on Mirror App Notifications in Settings › Calls & Messages.");
    Defaults::shared().set("notifications.mirror", true);
    // The open tab picks up the changed setting by itself once events have run; it isn't rebuilt.
    QApplication::processEvents();
    ASSERT_TRUE(tab.placeholder());
    EXPECT_EQ(tab.placeholder()->text(), "Banners from your apps collect here as they arrive.");

    for (const QString& t : {"one", "two", "three"}) mirror.received(banner("Slack", t, "body"));
    // Closing ends the banner on show but leaves the history, which the rows come from.
    mirror.close();
    EXPECT_FALSE(tab.placeholder());
    EXPECT_EQ(tab.headerText(), "3 notifications");
    ASSERT_EQ(tab.rows().size(), 3);

    // A row shows its banner again without a second entry in the history.
    QApplication::processEvents();
    QTest::mouseClick(tab.rows().last(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(mirror.current());
    // The newest is on top, so the last row is "one", the first to arrive.
    EXPECT_EQ(mirror.current()->title, "one");
    EXPECT_EQ(mirror.history().size(), 3);

    tab.clearButton()->click();
    EXPECT_TRUE(mirror.history().isEmpty());
    ASSERT_TRUE(tab.placeholder());
    EXPECT_EQ(tab.headerText(), "");
}

} // namespace
