// The clipboard tab over the shared history: counts, numbers and hint, search, the empty states,
// the pause and clear menus, and the recycled rows of a long list.
#include "clipboard/ClipboardTab.h"
#include "clipboard/ClipRow.h"
#include "clipboard/Clipboard.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/FakePasteboard.h"
#include "ui/StyledButton.h"
#include "ui/TextLine.h"

#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Each test puts clips into the one shared Clipboard, builds a ClipboardTab over it and reads back
// what the tab shows, driving it through choose() and setQuery() as its menus and search field
// would. The history, the pause, the paste-number setting and the default locale are all
// process-wide, so SetUp brings them to a known state and TearDown resets them for whatever test
// runs next. The sources are replaced before the history is reset, so nothing here asks the real
// desktop.
struct ClipboardTabFixture : ::testing::Test {
    FakePasteboard board;
    // The clock stands at 14:00, so a pause of five minutes ends at 2:05 PM on every run.
    ScopedManualClock time{QDateTime(QDate(2025, 3, 14), QTime(14, 0))};
    Clipboard& cb = Clipboard::shared();
    void SetUp() override {
        registerSettingDefaults();
        // Times and counts are compared as text; without a fixed locale, 14:05 would not read
        // "2:05 PM" on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Clipboard::Sources s;
        s.front = [] { return std::optional<QString>(); };
        s.canPostKeys = [] { return false; };
        s.recognize = [](const QByteArray&) { return QString(); };
        cb.setSources(s);
        cb.reset();
        cb.restore(std::nullopt);
        cb.setPausedUntil(std::nullopt);
        Defaults::shared().remove("clipboard.pasteNumbers");
    }
    void TearDown() override {
        cb.setItems({});
        cb.setPausedUntil(std::nullopt);
        Defaults::shared().remove("clipboard.pasteNumbers");
        QLocale::setDefault(QLocale::c());
    }
    // Clips are numbered from 0 in history order, and none is pinned, so "clip 0" belongs in the
    // first row.
    static QList<Clip> clips(int n) {
        QList<Clip> out;
        for (int i = 0; i < n; ++i) {
            Clip c;
            c.text = QString("clip %1").arg(i);
            out << c;
        }
        return out;
    }
};

TEST_F(ClipboardTabFixture, EmptyHistoryAndThePause) {
    ClipboardTab tab;
    tab.resize(380, 460);
    EXPECT_EQ(tab.countShown(), "0 items");
    EXPECT_FALSE(tab.clearButton()->isEnabled());
    EXPECT_TRUE(tab.showsEmpty());
    EXPECT_EQ(tab.emptyText(), "Copy something and it shows up here");
    EXPECT_EQ(ClipboardTab::pauseText(), "Pause Capture");
    // choose() takes the entry's title as the menu shows it. This pause has no end, so the button
    // says just "Paused", with no time.
    tab.choose("Pause Until I Resume");
    EXPECT_EQ(tab.emptyText(), "Capture is paused");
    EXPECT_EQ(ClipboardTab::pauseText(), "Paused");
    EXPECT_EQ(tab.pauseEntries().first(), "Resume Capture");
    tab.choose("Resume Capture");
    EXPECT_FALSE(cb.pausedUntil());
}

TEST_F(ClipboardTabFixture, PauseForFiveMinutesNamesTheEndInShortTime) {
    ClipboardTab tab;
    tab.choose("Pause for 5 Minutes");
    EXPECT_EQ(ClipboardTab::pauseText(), "Paused until 2:05 PM");
    EXPECT_EQ(tab.pauseEntries(),
              (QStringList{"Resume Capture", "", "Pause for 5 Minutes", "Pause for 1 Hour", "Pause Until I Resume"}));
}

TEST_F(ClipboardTabFixture, NumbersAndHintOnlyWithoutASearch) {
    // Twelve clips in a tall tab give at least ten visible rows, and the tenth is needed to see
    // the numbers stop: index 8 carries 9, index 9 carries none.
    cb.setItems(clips(12));
    ClipboardTab tab;
    tab.resize(380, 900);
    tab.show();
    EXPECT_EQ(tab.countShown(), "12 items");
    EXPECT_TRUE(tab.hintShown());
    // The toolbar's texts in one size: the count and the hint stand equally tall, on one middle.
    const TextLine *count = nullptr, *hint = nullptr;
    for (const TextLine* l : tab.findChildren<TextLine*>()) {
        if (l->text() == "12 items") count = l;
        if (l->text() == "1–9 to paste") hint = l;
    }
    ASSERT_TRUE(count && hint);
    EXPECT_EQ(count->sizeHint().height(), hint->sizeHint().height());
    EXPECT_EQ(count->geometry().center().y(), hint->geometry().center().y());
    const QList<ClipRow*> rows = tab.visibleRows();
    ASSERT_GE(rows.size(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rows[i]->number(), i < 9 ? std::optional<int>(i + 1) : std::nullopt);
    tab.setQuery("clip");
    EXPECT_FALSE(tab.hintShown());
    for (ClipRow* row : tab.visibleRows()) EXPECT_FALSE(row->number());
    tab.setQuery("");
    // The setting changes while the tab is already showing, so the hint and numbers must go
    // without the tab being rebuilt.
    Defaults::shared().set("clipboard.pasteNumbers", false);
    EXPECT_FALSE(tab.hintShown());
    for (ClipRow* row : tab.visibleRows()) EXPECT_FALSE(row->number());
}

TEST_F(ClipboardTabFixture, SearchIgnoresCaseAndReadsRecognisedText) {
    QList<Clip> items = clips(3);
    items[0].text = "the invoice for March";
    Clip image;
    image.imageFile = "scan.png";
    image.ocr = "INVOICE 42";
    // The order is now invoice, image, clip 1, clip 2. The image has no text of its own and can
    // match only through its ocr.
    items.insert(1, image);
    cb.setItems(items);
    ClipboardTab tab;
    tab.setQuery("INVOICE");
    ASSERT_EQ(tab.rows().size(), 2);
    EXPECT_EQ(tab.rows().at(0).text, "the invoice for March");
    EXPECT_EQ(tab.rows().at(1).ocr, "INVOICE 42");
    tab.setQuery("nothing like it");
    EXPECT_TRUE(tab.showsEmpty());
    EXPECT_EQ(tab.emptyText(), "No matches");
    // The count is of the whole history, so it stays at 4 even when the search leaves no rows.
    EXPECT_EQ(tab.countShown(), "4 items");
}

TEST_F(ClipboardTabFixture, ClearMenusKeepOrDropPins) {
    QList<Clip> items = clips(3);
    items[2].pinned = true;
    cb.setItems(items);
    ClipboardTab tab;
    // Last in the history, first in the tab: the pin alone moves it up.
    EXPECT_EQ(tab.rows().first().text, "clip 2"); // pinned first
    tab.choose("Clear Unpinned");
    ASSERT_EQ(tab.rows().size(), 1);
    EXPECT_EQ(tab.rows().first().text, "clip 2");
    EXPECT_EQ(tab.countShown(), "1 item");
    tab.choose("Clear All, Including Pinned");
    EXPECT_TRUE(tab.rows().isEmpty());
}

TEST_F(ClipboardTabFixture, ALongHistoryBuildsOnlyTheVisibleRows) {
    cb.setItems(clips(500));
    ClipboardTab tab;
    tab.resize(380, 460);
    tab.show();
    EXPECT_EQ(tab.rows().size(), 500);
    // The tab is 460 high, so only a handful of the 500 clips need widgets; rows() still holds
    // them all.
    EXPECT_LT(tab.visibleRows().size(), 12);
    EXPECT_EQ(tab.visibleRows().first()->clip().text, "clip 0");
}

} // namespace
