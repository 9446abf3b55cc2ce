#include "core/Usage.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"

#include <gtest/gtest.h>

TEST(Usage, SummaryTexts) {
    ScopedManualClock time;
    EXPECT_EQ(Usage::summary(now()).toStdString(), "You used Lumbra 0 times.\n\nNothing recorded yet.");
    for (int i = 0; i < 3; ++i) Usage::bump("Opened Home");
    for (int i = 0; i < 5; ++i) Usage::bump("Focus sessions");
    EXPECT_EQ(Usage::summary(now()).toStdString(), "You used Lumbra 8 times.\n\n• Focus sessions: 5\n• Opened Home: 3");
}

TEST(Usage, MonthBoundaryAndDamagedEntries) {
    ScopedManualClock time(QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)));
    EXPECT_EQ(Usage::key(now()), "usage.2025-03");
    Usage::bump("Files shelved");
    time.clock.advance(1);
    Usage::bump("Files shelved");
    EXPECT_EQ(Defaults::shared().map("usage.2025-03").value("Files shelved").toInt(), 1);
    EXPECT_EQ(Defaults::shared().map("usage.2025-04").value("Files shelved").toInt(), 1);

    // A text among the counts makes the whole entry count as empty.
    Defaults::shared().set("usage.2025-04", QVariantMap{{"Files shelved", 7}, {"Bad", "x"}});
    Usage::bump("Clipboard restores");
    EXPECT_EQ(Defaults::shared().map("usage.2025-04"), (QVariantMap{{"Clipboard restores", 1}}));
    // Not a map at all.
    Defaults::shared().set("usage.2025-04", "garbage");
    Usage::bump("Clipboard restores");
    EXPECT_EQ(Defaults::shared().map("usage.2025-04"), (QVariantMap{{"Clipboard restores", 1}}));
}
