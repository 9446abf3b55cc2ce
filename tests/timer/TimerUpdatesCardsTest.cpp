// The timer and updates cards on the home grid: the countdown's text and bar, and the update count
// with the check that showing the card starts.
#include "platform/files/Defaults.h"
#include "quicktools/updates/Updates.h"
#include "quicktools/updates/UpdatesCard.h"
#include "support/TestFiles.h"
#include "timer/Countdown.h"
#include "timer/TimerCard.h"
#include "ui/Bar.h"
#include "ui/Look.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(TimerCard, ShowsTheTimeOnceACountdownStarted) {
    Defaults store{QString()};
    Countdown t(store);
    bool opened = false;
    TimerCard card(t, [&opened] { opened = true; });
    EXPECT_EQ(card.title(), QString("Timer"));
    EXPECT_TRUE(card.hasAction());
    // A stopped countdown whose remaining time equals its total reads as not started and shows a
    // dash with an empty bar. Stopped at 125 of 300 it shows 2:05 and a bar of about 0.417. At
    // 59.2 the text rounds up to 1:00, while the bar keeps the exact 59.2 / 300.
    const struct {
        const char* what;
        double total, remaining;
        bool running;
        const char* text;
        double bar;
    } cases[] = {
        {"nothing started", 300, 300, false, "—", 0},     {"90 minutes at their start", 5400, 5400, true, "1:30:00", 1},
        {"paused", 300, 125, false, "2:05", 125.0 / 300}, {"running, rounded up", 300, 59.2, true, "1:00", 59.2 / 300},
        {"finished", 300, 0, false, "0:00", 0},           {"ready again at its full length", 600, 600, false, "—", 0},
    };
    for (const auto& c : cases) {
        // Stopped first and set to the row's state last, so the numbers never change while the
        // countdown still runs from the row before.
        t.setRunning(false);
        t.setTotal(c.total);
        t.setRemaining(c.remaining);
        t.setRunning(c.running);
        EXPECT_EQ(card.timeText(), QString::fromUtf8(c.text)) << c.what;
        EXPECT_NEAR(card.bar()->value(), c.bar, 1e-9) << c.what;
    }
    EXPECT_EQ(card.bar()->color(), Look::named(NamedColor::Orange));
}

TEST(UpdatesCard, CountsTheWaitingUpdatesAndChecksWhenShown) {
    QTemporaryDir dir;
    const QString brew = dir.filePath("brew");
    // Stands in for brew and prints the same three outdated formulae and no casks whatever
    // arguments it gets, hence the count of 3 below.
    writeFile(brew, R"(#!/bin/sh
cat <<'END'
{"formulae":[{"name":"a","installed_versions":["1"],"current_version":"2"},
             {"name":"b","installed_versions":["1"],"current_version":"2"},
             {"name":"c","installed_versions":["1"],"current_version":"2"}],"casks":[]}
END
)");
    // Without the execute bit the script could not be started as a program.
    QFile::setPermissions(brew, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Updates u({brew, std::nullopt, nullptr});
    UpdatesCard card(u, {});
    EXPECT_EQ(card.title(), QString("Apps & Updates"));
    EXPECT_EQ(card.countText(), "0");
    EXPECT_EQ(u.staleChecks(), 0) << "nothing asked before the card is on screen";
    card.show();
    EXPECT_EQ(u.staleChecks(), 1);
    EXPECT_EQ(card.countText(), "…") << "the check runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !u.checking(); }, 10000));
    EXPECT_EQ(card.countText(), "3");
    // Hiding first makes the second show() a real one, which is what could start another check.
    card.hide();
    card.show();
    EXPECT_EQ(u.staleChecks(), 1) << "a check under an hour old is not repeated";
    EXPECT_EQ(card.countText(), "3");
}
