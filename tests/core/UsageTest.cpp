#include "app/Dialogs.h"
#include "app/HotKeys.h"
#include "core/Usage.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(Usage, SummaryTexts) {
    ScopedManualClock time;
    EXPECT_EQ(Usage::summary(now()).toStdString(), "You used Lumbra 0 times.\n\nNothing recorded yet.");
    for (int i = 0; i < 3; ++i) Usage::bump("Opened Home");
    for (int i = 0; i < 5; ++i) Usage::bump("Focus sessions");
    EXPECT_EQ(Usage::summary(now()).toStdString(),
              "You used Lumbra 8 times.\n\n• Focus sessions: 5\n• Opened Home: 3");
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

TEST(Dialogs, ResetAllKeepsTheUsersDataOnlyWhenConfirmed) {
    auto& d = Defaults::shared();
    d.registerDefaults({{"showOn", "Main Display"}});
    const QVariantMap data{{"shelf.items", "a"},    {"battery.history", "b"}, {"todo.items", "c"},
                           {"search.engines", "d"}, {"stocks.symbols", "e"},  {"stocks.alerts", "f"}};
    for (auto it = data.cbegin(); it != data.cend(); ++it) d.set(it.key(), it.value());
    d.set("showOn", "Built-in Display");
    d.set("usage.2025-03", QVariantMap{{"x", 1}});

    QStringList asked;
    Dialogs::setResponder([&](const QString& title, const QString&, const QStringList& buttons) {
        asked << title;
        EXPECT_EQ(buttons, (QStringList{"Reset", "Cancel"}));
        return 1001; // Cancel
    });
    Dialogs::resetAll();
    EXPECT_EQ(d.stringOr("showOn", ""), "Built-in Display");

    const int reloads = HotKeys::reloadCount();
    Dialogs::setResponder([](auto&&...) { return 1000; });
    Dialogs::resetAll();
    Dialogs::setResponder(nullptr);
    EXPECT_EQ(asked, QStringList{"Reset all settings?"});
    EXPECT_EQ(d.stringOr("showOn", ""), "Main Display");
    EXPECT_FALSE(d.hasStored("usage.2025-03"));
    EXPECT_FALSE(d.hasStored("calc.history")); // absent before, absent after
    for (auto it = data.cbegin(); it != data.cend(); ++it) EXPECT_EQ(d.object(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(HotKeys::reloadCount(), reloads + 1);
}

TEST(Dialogs, LockScreenReportHasOneLinePerScreenAfterFiveFixedLines) {
    const QStringList lines = Dialogs::lockScreenReport().split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "Lumbra lock-screen report");
    EXPECT_EQ(lines[2], "Notch: {185, 32}");
    EXPECT_EQ(lines[4], "Widgets: false, layout Cards");
    EXPECT_EQ(lines.size(), 5 + QGuiApplication::screens().size());
}
