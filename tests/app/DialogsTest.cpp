/*
 * Drives the reset dialog and the lock-screen report without showing anything: scripted alerts
 * answer the questions and record what was asked. The reset test asks twice over the same shared
 * settings, first cancelling and then confirming, so the second half relies on the first having
 * changed nothing.
 */
#include "app/Dialogs.h"

#include "app/HotKeys.h"
#include "core/Alerts.h"
#include "platform/files/Defaults.h"
#include "support/ScriptedAlerts.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(Dialogs, ResetAllKeepsTheUsersDataOnlyWhenConfirmed) {
    auto& d = Defaults::shared();
    d.registerDefaults({{"showOn", "Main Display"}});
    // The stored values that must survive a confirmed reset.
    const QVariantMap data{{"shelf.items", "a"},    {"battery.history", "b"}, {"todo.items", "c"},
                           {"search.engines", "d"}, {"stocks.symbols", "e"},  {"stocks.alerts", "f"}};
    for (auto it = data.cbegin(); it != data.cend(); ++it) d.set(it.key(), it.value());
    d.set("showOn", "Built-in Display");
    // A stored value outside that set, which the reset has to remove.
    d.set("usage.2025-03", QVariantMap{{"x", 1}});

    ScriptedAlerts alerts;
    // Answers go by button position: 1000 is the first button, Reset, and 1001 the second, Cancel.
    alerts.answers = {1001}; // Cancel
    Dialogs::resetAll();
    EXPECT_EQ(d.stringOr("showOn", ""), "Built-in Display");
    ASSERT_EQ(alerts.asked.size(), 1);
    EXPECT_EQ(alerts.asked[0].buttons, (QStringList{"Reset", "Cancel"}));

    const int reloads = HotKeys::reloadCount();
    alerts.answers = {1000}; // Reset
    Dialogs::resetAll();
    EXPECT_EQ(alerts.titles(), (QStringList{"Reset all settings?", "Reset all settings?"}));
    // With the stored choice gone, the registered default shows through again.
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
    // The screen count is read from the running platform, so the check holds for any number of
    // displays.
    EXPECT_EQ(lines.size(), 5 + QGuiApplication::screens().size());
}
