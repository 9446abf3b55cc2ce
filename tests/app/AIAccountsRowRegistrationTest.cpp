// The AI Usage pane's accounts row as the program lends it: over the shared meter's home folder.
#include "app/SettingsRegistrations.h"
#include "settings/AIAccountsRow.h"
#include "settings/DynamicRows.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

TEST(AIAccountsRowRegistration, ReadsTheUsersHomeFolder) {
    registerSettingsWindow();
    ASSERT_TRUE(QDir::home().mkpath(".codex"));
    std::unique_ptr<QWidget> view(DynamicRows::make("aiAccounts", nullptr));
    auto* row = qobject_cast<AIAccountsRow*>(view.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lines(), (QStringList{"Claude: Not found", "Codex: Local logs"}));
}
