/*
 * Builds the content of every tab and checks by class name that it holds the view meant for that
 * tab. The table is walked in step with Tabs::allCases(), so a tab added, removed or moved there
 * fails the test until the table agrees. A second test checks that switching a tab off in the
 * settings does not keep its view from being built.
 */
#include "island/TabContent.h"

#include "platform/files/Defaults.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(TabContent, EveryTabBuildsItsOwnView) {
    const std::pair<Tab, const char*> table[] = {
        {Tab::Home, "HomeTab"},
        {Tab::NowPlaying, "NowPlayingTab"},
        {Tab::Mixer, "MixerTab"},
        {Tab::Shelf, "ShelfTab"},
        {Tab::Clipboard, "ClipboardTab"},
        {Tab::Calculator, "CalculatorTab"},
        {Tab::Notes, "NotesTab"},
        {Tab::Reminders, "RemindersTab"},
        {Tab::AiUsage, "AIUsageTab"},
        {Tab::Apps, "UpdatesTab"},
        {Tab::Timer, "TimerTab"},
        {Tab::Calendar, "CalendarTab"},
        {Tab::Todo, "TodoTab"},
        {Tab::Search, "SearchTab"},
        {Tab::Translate, "TranslateTab"},
        {Tab::Emoji, "EmojiTab"},
        {Tab::Launcher, "LauncherTab"},
        {Tab::Shortcuts, "ShortcutsTab"},
        {Tab::Rolleo, "RolleoTab"},
        {Tab::Terminal, "TerminalTab"},
        {Tab::Focus, "FocusTab"},
        {Tab::Mirror, "MirrorTab"},
        {Tab::Stocks, "StocksTab"},
        {Tab::Activity, "ActivityTab"},
        {Tab::Notifications, "NotificationsTab"},
        {Tab::HomeKit, "HomeControlsTab"},
        {Tab::QuickSettings, "QuickSettingsTab"},
        {Tab::AllTools, "AllToolsTab"},
    };
    // Must stop the test on a mismatch, because the loop uses the table's index on allCases().
    ASSERT_EQ(std::size(table), size_t(Tabs::allCases().size()));
    QSet<QString> classes;
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& [tab, name] = table[i];
        EXPECT_EQ(tab, Tabs::allCases()[qsizetype(i)]) << "rows follow the declaration order";
        TabContent content(tab);
        EXPECT_EQ(content.tab(), tab);
        ASSERT_NE(content.view(), nullptr);
        EXPECT_STREQ(content.view()->metaObject()->className(), name);
        classes << name;
    }
    // A set drops duplicates, so two tabs sharing one view class would leave fewer than 28 names.
    EXPECT_EQ(classes.size(), 28);
}

TEST(TabContent, ADisabledTabIsStillShown) {
    Defaults::shared().set("tab.terminal", false);
    ASSERT_FALSE(Tabs::enabled(Tab::Terminal));
    TabContent content(Tab::Terminal);
    EXPECT_STREQ(content.view()->metaObject()->className(), "TerminalTab");
}
