// The notification mirror: reading a banner's texts, the one-minute rule for repeats, what a new
// banner becomes under each setting, the full banner's lifetime, the reply's quoting and where the
// server's popups are moved.
#include "notifications/BannerMirror.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "support/OffMain.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Banner = BannerMirror::Banner;
Banner banner(const QString& app, const QString& title, const QString& body = {}) {
    return Banner::make(app, title, body);
}

// The expected app, title and body are compared only when made is true, so rows that give no
// banner leave them empty.
struct ParseCase {
    const char* name;
    QStringList lines;
    QString description;
    bool made;
    QString app, title, body;
};

TEST(BannerParse, ReadsAppTitleAndBodyFromTheTextsAndDescription) {
    // The description splits at its first two commas only: "Slack, #design, ship it, today" keeps
    // the last comma inside the body. When there are text lines too, they supply title and body
    // and the description can supply the app. In the echo case the description begins with the
    // same "Mail" as the first line, so it names no app: app stays empty and "Mail" is the title.
    const QList<ParseCase> cases{
        {"description alone", {}, "Slack, #design, ship it, today", true, "Slack", "#design", "ship it, today"},
        {"one part alone", {}, "Calendar", false, {}, {}, {}},
        {"nothing at all", {}, "", false, {}, {}, {}},
        {"app from the description",
         {"Build finished", "All tests passed"},
         "Xcode, Build finished, All tests passed",
         true,
         "Xcode",
         "Build finished",
         "All tests passed"},
        {"app as first of three lines",
         {"Mail", "Weekly report", "The numbers are in"},
         "",
         true,
         "Mail",
         "Weekly report",
         "The numbers are in"},
        {"two lines echoing the description",
         {"Mail", "Weekly report"},
         "Mail, Weekly report",
         true,
         "",
         "Mail",
         "Weekly report"},
        {"one line", {"Timer done"}, "", true, "", "Timer done", ""},
        {"long body", {"Chat", "Ann", "one", "two", "three"}, "", true, "Chat", "Ann", "one\ntwo\nthree"},
        {"only the app line", {"Mail"}, "Notes, x", true, "Notes", "Mail", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = BannerMirror::parse(c.lines, c.description);
        // A wrong outcome here ends the whole test, so later rows don't run; SCOPED_TRACE names
        // the row that failed.
        ASSERT_EQ(b.has_value(), c.made);
        // An empty optional has no fields to read, and such rows have nothing more to check.
        if (!b) continue;
        EXPECT_EQ(b->app, c.app);
        EXPECT_EQ(b->title, c.title);
        EXPECT_EQ(b->body, c.body);
    }
    // The id belongs to the single banner and not to its text: parsing the same line twice must
    // give two ids.
    EXPECT_NE(BannerMirror::parse({"a"}, {})->id, BannerMirror::parse({"a"}, {})->id);
}

// The comparison is exact, so neither another case nor a trailing space turns an app into the one
// that gets a reply field and the longer stay.
TEST(BannerParse, OnlyExactlyMessagesIsAMessage) {
    EXPECT_TRUE(banner("Messages", "Ann").isMessage());
    EXPECT_FALSE(banner("messages", "Ann").isMessage());
    EXPECT_FALSE(banner("Messages ", "Ann").isMessage());
}

TEST(BannerParse, PlainTextDropsMarkupAndDecodesEntities) {
    // What can't be decoded stays as written: D800 is a surrogate, not a character of its own, and
    // "&bogus;" is no known entity. A "<" followed by a space opens no tag, so "1 < 2 and 3 > 2"
    // comes through whole.
    const QList<std::pair<QString, QString>> cases{
        {"<b>Build</b> <i>finished</i>", "Build finished"},
        {"see <a href=\"https://x.test\">the log</a>", "see the log"},
        {"<img src=\"file:///etc/passwd\" alt=\"x\"/>picture", "picture"},
        {"Tom &amp; Jerry &lt;3 &quot;hi&quot; &#39;x&#39; &#x263A;", "Tom & Jerry <3 \"hi\" 'x' \u263A"},
        {"bad &#xD800; and &bogus; stay", "bad &#xD800; and &bogus; stay"},
        {"line one\nline two", "line one\nline two"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(BannerMirror::plain(in), out) << in.toStdString();
    // Plain letters lose nothing to the markup rules, so the size that remains is exactly the cap.
    EXPECT_EQ(BannerMirror::plain(QString(100000, 'x')).size(), BannerMirror::kMaxText);
}

TEST(BannerReply, QuotesBackslashesAndQuotesInTextAndName) {
    EXPECT_EQ(BannerMirror::quoted(R"(say "hi" \ bye)"), R"("say \"hi\" \\ bye")");
    // Input of a backslash and a quote must become three backslashes and a quote between the outer
    // quotes. Escaping quotes before backslashes would double the added backslash as well, giving
    // four and a bare quote that ends the script's string early.
    EXPECT_EQ(BannerMirror::quoted(R"(\")"), R"("\\\"")");
    // Both the text and the name end up inside string literals of the script, so both need the
    // quoting. The name appears in two places, once as a participant and once as a chat's name,
    // and each is checked.
    const QString script = BannerMirror::replyScript(R"(a "b" \c)", R"(Ann "A")");
    EXPECT_TRUE(script.contains(R"(send "a \"b\" \\c" to participant "Ann \"A\"" of theService)"));
    EXPECT_TRUE(script.contains(R"(send "a \"b\" \\c" to (1st chat whose name = "Ann \"A\""))"));
    EXPECT_TRUE(script.startsWith("tell application \"Messages\"\n    try\n"));
}

TEST(BannerMove, PutsThePopupEightInsideTheChosenCorner) {
    // The corner is taken from the available area, the third argument, and not from the whole
    // screen. Bottom Right: x = 1512 - 344 - 8 = 1160 and y = 912 - 80 - 8 = 824, which clears the
    // panel below 912. Top Left: y = 33 + 8 = 41.
    const QRect screen(0, 0, 1512, 982);
    // A panel 70 high along the bottom; one 33 high along the top.
    EXPECT_EQ(BannerMirror::spot("Bottom Right", screen, QRect(0, 0, 1512, 912), QSize(344, 80)), QPoint(1160, 824));
    EXPECT_EQ(BannerMirror::spot("Top Left", screen, QRect(0, 33, 1512, 949), QSize(344, 80)), QPoint(8, 41));
    EXPECT_EQ(BannerMirror::spot("Bottom Left", screen, QRect(0, 0, 1512, 912), QSize(344, 80)), QPoint(8, 824));
    // A second screen to the right keeps its own origin.
    EXPECT_EQ(BannerMirror::spot("Bottom Right", QRect(1512, 0, 1000, 800), QRect(1512, 0, 1000, 800), QSize(100, 50)),
              QPoint(2404, 742));
    // These two settings give no spot at all, so a caller has to test the result before using it.
    EXPECT_FALSE(BannerMirror::spot("macOS Default", screen, screen, QSize(1, 1)));
    EXPECT_FALSE(BannerMirror::spot("Top Right", screen, screen, QSize(1, 1)));
}

class MirrorTest : public ::testing::Test {
protected:
    // Settings and the island are shared by the whole process, so a notice left by an earlier test
    // would otherwise be read as this one's.
    void SetUp() override {
        Defaults::shared().set("notifications.mirror", true);
        island.setHUD(std::nullopt);
    }
    // Gives an empty string both for no notice and for a notice without text; tests that need to
    // tell them apart ask island.hud() directly.
    QString hudText() const { return island.hud() ? island.hud()->text.value_or("") : QString(); }

    // Declared before the mirror, so the manual clock is in place when the mirror is built and is
    // still there when it is destroyed.
    ScopedManualClock time;
    BannerMirror mirror;
    // The shared model is where the mirror puts its notices, so the tests look at the same one.
    NotchModel& island = NotchModel::shared();
};

TEST_F(MirrorTest, ARepeatWithinAMinuteIsNotNew) {
    mirror.notified("Slack", "Build", "done");
    time.clock.advance(30);
    // At 30 s the same app, title and body are still inside the minute, so the history stays at
    // one.
    mirror.notified("Slack", "Build", "done");
    ASSERT_EQ(mirror.history().size(), 1);
    // 61 s after the last one it counts again; another body always does.
    time.clock.advance(61);
    mirror.notified("Slack", "Build", "done");
    mirror.notified("Slack", "Build", "failed");
    // The three are the first "done", the "done" at 91 s and "failed"; the repeat at 30 s never
    // entered.
    EXPECT_EQ(mirror.history().size(), 3);
    // Markup is gone before the banner is made.
    mirror.notified("Slack", "<b>Deploy</b>", "a &amp; b");
    // The newest banner comes first in the history.
    EXPECT_EQ(mirror.history().first().title, "Deploy");
    EXPECT_EQ(mirror.history().first().body, "a & b");
}

TEST_F(MirrorTest, WhatABannerBecomesUnderTheSettings) {
    // The three outcomes are separate: kept is an entry in the history, full is a banner in
    // current(), and notice is the text on the island, empty when there is none.
    struct Case {
        const char* name;
        bool mirrorOn, messagesOn;
        QString size;
        Banner in;
        bool kept;
        bool full;
        QString notice;
    };
    // With only the Messages setting on, a message comes up full even though the size says
    // Compact, and other apps are dropped. With the mirror on, the size decides for messages too.
    // A compact notice reads "title: body", or the title alone when the body is empty.
    const QList<Case> cases{
        {"our own", true, true, "Full Size", banner("Lumbra", "Timer done"), false, false, ""},
        {"only Messages on: a message", false, true, "Compact", banner("Messages", "Ann", "on my way"), true, true, ""},
        {"only Messages on: another app", false, true, "Compact", banner("Slack", "x", "y"), false, false, ""},
        {"mirror, compact: a message", true, false, "Compact", banner("Messages", "Ann", "on my way"), true, false,
         "Ann: on my way"},
        {"mirror, compact: no body", true, false, "Compact", banner("Mail", "Weekly report"), true, false,
         "Weekly report"},
        {"mirror, full size", true, false, "Full Size", banner("Slack", "Kit", "hi"), true, true, ""},
        {"nothing on", false, false, "Full Size", banner("Slack", "Kit", "hi"), false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh mirror for each row starts with an empty history, so the count can only be 0 or
        // 1.
        BannerMirror m;
        island.setHUD(std::nullopt);
        Defaults::shared().set("notifications.mirror", c.mirrorOn);
        Defaults::shared().set("calls.imessage", c.messagesOn);
        Defaults::shared().set("notifications.size", c.size);
        m.received(c.in);
        EXPECT_EQ(m.history().size(), c.kept ? 1 : 0);
        EXPECT_EQ(m.current().has_value(), c.full);
        EXPECT_EQ(hudText(), c.notice);
    }
}

TEST_F(MirrorTest, TheNoticeStaysAtLeastThreeSeconds) {
    // Each pair is the setting and the seconds the notice really stays: 1 is raised to 3, 8 is
    // kept. The checks fall 0.1 s either side, at 2.9 and 3.1, then 7.9 and 8.1.
    for (const auto& [setting, stays] : QList<std::pair<double, double>>{{1, 3}, {8, 8}}) {
        Defaults::shared().set("notificationDuration", setting);
        mirror.received(banner("Slack", "Kit", QString::number(setting)));
        time.clock.advance(stays - 0.1);
        EXPECT_TRUE(island.hud()) << setting;
        time.clock.advance(0.2);
        EXPECT_FALSE(island.hud()) << setting;
    }
}

TEST_F(MirrorTest, HistoryKeepsTheNewestHundred) {
    // Titles run from 0 to 100, one more than fits, so "0" falls off the old end and "1" becomes
    // the last.
    for (int i = 0; i < 101; ++i) mirror.received(banner("Slack", QString::number(i)));
    ASSERT_EQ(mirror.history().size(), 100);
    EXPECT_EQ(mirror.history().first().title, "100");
    EXPECT_EQ(mirror.history().last().title, "1");
    mirror.clearHistory();
    EXPECT_TRUE(mirror.history().isEmpty());
}

TEST_F(MirrorTest, TheFullBannerEndsAfterItsOwnTime) {
    Defaults::shared().set("notifications.size", "Full Size");
    // Flashed for 10 s, so its absence after the next call comes from the banner and not from time
    // running out.
    island.flash(HUD::message("bell", "earlier"), 10);
    mirror.received(banner("Slack", "first"));
    // A full banner takes the notice down at once.
    EXPECT_FALSE(island.hud());
    time.clock.advance(5);
    mirror.received(banner("Slack", "second"));
    // The first banner would have ended at 8 s. The second arrived at 5 s and gets its own 8, up
    // to 13: it is still there at 12.9 and gone at 13.1, so the first one's timer must not close
    // it.
    time.clock.advance(7.9);
    ASSERT_TRUE(mirror.current());
    EXPECT_EQ(mirror.current()->title, "second");
    time.clock.advance(0.2);
    EXPECT_FALSE(mirror.current());

    // A message stays 12 s; re-arming moves the end; close ends it at once.
    mirror.show(banner("Messages", "Ann"));
    time.clock.advance(11.9);
    EXPECT_TRUE(mirror.current());
    // Replaces the 12 s end just before it is due and counts from now, so 100 s later the banner
    // is still up.
    mirror.armDismiss(120);
    time.clock.advance(100);
    EXPECT_TRUE(mirror.current());
    mirror.close();
    EXPECT_FALSE(mirror.current());
    // Passes the moment armed above (100 + 30 is more than 120): an end left over from a closed
    // banner must change nothing.
    time.clock.advance(30);
    EXPECT_FALSE(mirror.current());
}

TEST_F(MirrorTest, HoverGrowsTheNoticeOnlyWhileAMessageIsUp) {
    Defaults::shared().set("notifications.size", "Expand on Hover");
    mirror.received(banner("Slack", "Kit", "hi"));
    // Under this setting the banner is held back while only its notice shows; hovering moves it
    // from pendingHover() to current().
    ASSERT_TRUE(mirror.pendingHover());
    mirror.hovered();
    ASSERT_TRUE(mirror.current());
    EXPECT_EQ(mirror.current()->title, "Kit");
    EXPECT_FALSE(mirror.pendingHover());

    // Expired and nothing else up: nothing shows and the held banner goes.
    mirror.close();
    mirror.received(banner("Slack", "Later"));
    time.clock.advance(4);
    ASSERT_FALSE(island.hud());
    mirror.hovered();
    EXPECT_FALSE(mirror.current());
    EXPECT_FALSE(mirror.pendingHover());

    // Some other message up: the held banner shows.
    mirror.received(banner("Slack", "Third"));
    time.clock.advance(4);
    // The held banner outlives its own notice. What counts on hover is that some notice is up, not
    // whose it is, so the volume message is enough to release "Third".
    island.flash(HUD::message("speaker", "Volume"), 5);
    mirror.hovered();
    ASSERT_TRUE(mirror.current());
    EXPECT_EQ(mirror.current()->title, "Third");
}

TEST_F(MirrorTest, AClickOnTheNoticeShowsTheFullBanner) {
    mirror.received(banner("Slack", "Kit", "hi"));
    // Stops the test here if there is no notice or no action, as the next line calls it without
    // asking.
    ASSERT_TRUE(island.hud() && island.hud()->action);
    island.hud()->action();
    ASSERT_TRUE(mirror.current());
    EXPECT_EQ(mirror.current()->title, "Kit");
    // Opened by a click, the banner gets the same 8 s as one that came up full by itself.
    time.clock.advance(8.1);
    EXPECT_FALSE(mirror.current());
}

TEST_F(MirrorTest, ARepliesOutcomeIsShownForTwoSeconds) {
    QString sentScript;
    BannerMirror::setReplySender([&sentScript](const QString& script) {
        sentScript = script;
        return true;
    });
    BannerMirror::reply("see you", "Ann");
    // The outcome arrives later through the event loop, so this waits in real time. The notice's
    // own lifetime runs on the manual clock and can't end during the wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return island.hud().has_value(); }, 5000));
    EXPECT_EQ(hudText(), "Sent to Ann");
    EXPECT_TRUE(sentScript.contains("\"see you\""));

    // The installed sender knows no Messages here.
    BannerMirror::setReplySender(nullptr);
    // Without this the wait below would be met at once by the "Sent to Ann" notice.
    island.setHUD(std::nullopt);
    BannerMirror::reply("x", "Ann");
    ASSERT_TRUE(QTest::qWaitFor([this] { return island.hud().has_value(); }, 5000));
    EXPECT_EQ(hudText(), "Couldn't send — open Messages");
    time.clock.advance(2.1);
    EXPECT_FALSE(island.hud());
}

} // namespace
