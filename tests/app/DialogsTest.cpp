#include "app/Dialogs.h"

#include "app/HotKeys.h"
#include "core/Alerts.h"
#include "platform/Defaults.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(Dialogs, ResetAllKeepsTheUsersDataOnlyWhenConfirmed) {
    auto& d = Defaults::shared();
    d.registerDefaults({{"showOn", "Main Display"}});
    const QVariantMap data{{"shelf.items", "a"},    {"battery.history", "b"}, {"todo.items", "c"},
                           {"search.engines", "d"}, {"stocks.symbols", "e"},  {"stocks.alerts", "f"}};
    for (auto it = data.cbegin(); it != data.cend(); ++it) d.set(it.key(), it.value());
    d.set("showOn", "Built-in Display");
    d.set("usage.2025-03", QVariantMap{{"x", 1}});

    QStringList asked;
    Alerts::setResponder([&](const QString& title, const QString&, const QStringList& buttons) {
        asked << title;
        EXPECT_EQ(buttons, (QStringList{"Reset", "Cancel"}));
        return 1001; // Cancel
    });
    Dialogs::resetAll();
    EXPECT_EQ(d.stringOr("showOn", ""), "Built-in Display");

    const int reloads = HotKeys::reloadCount();
    Alerts::setResponder([](auto&&...) { return 1000; });
    Dialogs::resetAll();
    Alerts::setResponder(nullptr);
    EXPECT_EQ(asked, QStringList{"Reset all settings?"});
    EXPECT_EQ(d.stringOr("showOn", ""), "Main Display");
    EXPECT_FALSE(d.hasStored("usage.2025-03"));
    EXPECT_FALSE(d.hasStored("calc.history")); // absent before, absent after
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        EXPECT_EQ(d.object(it.key()), it.value()) << it.key().toStdString();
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
