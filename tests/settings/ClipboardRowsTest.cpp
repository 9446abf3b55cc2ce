// The Clipboard pane's live rows over a feed the test fills: the counts, "Empty", "1 items", and
// the ignored applications with their "Remove".
#include "settings/ClipboardRows.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "ui/IslandButton.h"
#include "ui/TextBlock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Clips, pins and apps are plain fields, so writing them raises no signal: a test that changes
// them under a live row has to emit changed() itself. setIgnoredApps() does emit, so a click on
// "Remove" can refresh the rows without help.
struct FakeClipboardFeed : ClipboardFeed {
    int clips = 0, pins = 0;
    QStringList apps;
    int count() const override { return clips; }
    int pinned() const override { return pins; }
    QStringList ignoredApps() const override { return apps; }
    void setIgnoredApps(const QStringList& list) override {
        apps = list;
        emit changed();
    }
    // Unknown ids come back unchanged, which is why "com.example.Gone" is expected as its own
    // title.
    QString appName(const QString& id) const override { return id == "org.gnome.Nautilus" ? "Files" : id; }
};

struct ClipboardRowsTest : ::testing::Test {
    FakeClipboardFeed feed;
    void SetUp() override {
        registerSettingDefaults();
        // Defaults::shared() outlives a single test, so a limit left behind by an earlier one
        // would hide the registered 40.
        Defaults::shared().remove("clipboard.limit");
    }
    void TearDown() override { Defaults::shared().remove("clipboard.limit"); }
};

TEST_F(ClipboardRowsTest, CountsFollowTheHistoryAndTheLimit) {
    feed.clips = 12;
    ClipboardCountRow count(feed);
    EXPECT_EQ(count.value()->text(), "12 of 40");
    feed.clips = 45;
    emit feed.changed();
    // The feed stays silent after this write, so the row has to take the 100 from Defaults.
    Defaults::shared().set("clipboard.limit", QString("100"));
    EXPECT_EQ(count.value()->text(), "45 of 100");

    ClipboardListsRow lists(feed);
    EXPECT_EQ(lists.value()->text(), "Empty");
    feed.pins = 1;
    emit feed.changed();
    EXPECT_EQ(lists.value()->text(), "1 items");
    EXPECT_EQ(ClipboardListsRow::valueText(10), "10 items");
}

TEST_F(ClipboardRowsTest, IgnoredAppsByNameWithRemove) {
    ClipboardIgnoredRows empty(feed);
    EXPECT_TRUE(empty.removeButtons().isEmpty());

    feed.apps = {"org.gnome.Nautilus", "com.example.Gone", "org.gnome.Nautilus"};
    ClipboardIgnoredRows rows(feed);
    EXPECT_EQ(rows.titles(), (QStringList{"Files", "com.example.Gone", "Files"}));
    ASSERT_EQ(rows.removeButtons().size(), 3);
    EXPECT_EQ(rows.removeButtons().first()->text(), "Remove");
    rows.removeButtons().first()->click();
    // The clicked id stood in the list twice, and one click drops both entries.
    EXPECT_EQ(feed.apps, QStringList{"com.example.Gone"});
    // Delivers the pending deleteLater() deletions, since no event loop runs here to do it before
    // titles() is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rows.titles(), QStringList{"com.example.Gone"});
}

} // namespace
