// The emoji list from the Unicode tables, its search, the recents text and the tab's grid and pick.
#include "quicktools/emoji/Emoji.h"
#include "platform/files/Defaults.h"
#include "quicktools/emoji/EmojiGrid.h"
#include "quicktools/emoji/EmojiTab.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the emoji list, its search and the recents text as plain functions, then the tab that
// joins them. The tab test takes its expected values from those functions: it sets queries,
// compares the grid with the search's own result, and compares the recents stored after a click
// with the text the pick function builds. The paste callback and the shared store belong to the
// whole process, not to one tab.
QString scalar(char32_t c) { return QString::fromUcs4(&c, 1); }

bool listed(char32_t c) {
    for (const Emoji::Entry& e : Emoji::all())
        if (e.character == scalar(c)) return true;
    return false;
}

} // namespace

TEST(EmojiList, StartsWithThePictographsAndKeepsOnlyDefaultEmojiPresentation) {
    const QList<Emoji::Entry>& all = Emoji::all();
    ASSERT_GT(all.size(), 1000);
    EXPECT_EQ(all.first().character, scalar(0x1F300));
    EXPECT_EQ(all.first().name, "cyclone");
    EXPECT_FALSE(listed(0x2764)); // the heart needs a variation selector
    EXPECT_TRUE(listed(0x1F600));
    EXPECT_TRUE(listed(0x2705)); // the dingbats come last
    // The list is not sorted by code point: it starts at 0x1F300 and ends below 0x2800.
    EXPECT_EQ(all.last().character.toUcs4().first() < 0x2800, true);
    for (const Emoji::Entry& e : all) {
        // An emoji such as 0x1F600 takes two UTF-16 units in a QString, so the one-character rule
        // is counted in code points.
        ASSERT_EQ(e.character.toUcs4().size(), 1);
        ASSERT_EQ(e.name, e.name.toLower());
    }
    const auto grinning =
        std::find_if(all.begin(), all.end(), [](const auto& e) { return e.character == scalar(0x1F600); });
    EXPECT_EQ(grinning->name, "grinning face");
}

TEST(EmojiList, SearchesNamesOnlyWhateverTheCase) {
    const QList<Emoji::Entry> hearts = Emoji::matching(Emoji::all(), "heart");
    ASSERT_FALSE(hearts.isEmpty());
    EXPECT_EQ(Emoji::matching(Emoji::all(), "HEART"), hearts);
    for (const Emoji::Entry& e : hearts) EXPECT_TRUE(e.name.contains("heart")) << e.name.toStdString();
    // In list order: a later entry never comes before an earlier one.
    qsizetype last = -1;
    for (const Emoji::Entry& e : hearts) {
        // indexOf gives -1 for an entry that is not in the list, and the strict comparison then
        // fails, as it does for an entry returned twice.
        const qsizetype at = Emoji::all().indexOf(e);
        EXPECT_GT(at, last);
        last = at;
    }
    EXPECT_TRUE(Emoji::matching(Emoji::all(), scalar(0x1F600)).isEmpty());
    EXPECT_TRUE(Emoji::matching(Emoji::all(), " heart ").isEmpty()); // spaces count as typed
    // An empty query matches everything but is capped at 400, while a list of ten comes back
    // whole.
    EXPECT_EQ(Emoji::matching(Emoji::all(), "").size(), 400);
    EXPECT_EQ(Emoji::matching(Emoji::all().mid(0, 10), "").size(), 10);
}

TEST(EmojiRecents, PickMovesToTheFrontKeepsTwelveAndDropsEmptyPieces) {
    // A pick takes out every older copy before the cut to twelve. In the last case 1 leaves its
    // place and returns to the front, which makes fourteen again, so 14 and 15 fall off the end.
    const struct {
        const char* before;
        const char* emoji;
        const char* after;
    } cases[] = {
        {"a,b,c", "d", "d,a,b,c"},
        {"a,b,c", "b", "b,a,c"},
        {"a,b,a", "a", "a,b"},
        {",,a,,b,", "c", "c,a,b"},
        {"", "x", "x"},
        {"1,2,3,4,5,6,7,8,9,10,11,12", "13", "13,1,2,3,4,5,6,7,8,9,10,11"},
        {"1,2,3,4,5,6,7,8,9,10,11,12,14,15", "1", "1,2,3,4,5,6,7,8,9,10,11,12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Emoji::picked(QString::fromUtf8(c.before), QString::fromUtf8(c.emoji)), QString::fromUtf8(c.after))
            << c.before << " + " << c.emoji;
    EXPECT_EQ(Emoji::recents(Emoji::defaultRecents()).size(), 6);
    EXPECT_EQ(Emoji::recents(Emoji::defaultRecents()).at(3), QString::fromUtf8("\u2764\uFE0F"));
}

TEST(EmojiTabView, ShowsFourHundredCellsThenTheMatchesAndPastesAPick) {
    QStringList pasted;
    EmojiTab::setPaste([&](const QString& e) { pasted << e; });
    EmojiTab tab;
    tab.resize(640, 300);
    tab.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.loaded(); }, 10000));
    EXPECT_EQ(tab.grid()->entries().size(), 400);
    EXPECT_EQ(tab.field()->placeholderText(), "Search emoji");
    // 14 columns across the width.
    EXPECT_EQ(tab.grid()->cellRect(13).top(), tab.grid()->cellRect(0).top());
    EXPECT_GT(tab.grid()->cellRect(14).top(), tab.grid()->cellRect(0).top());

    tab.setQuery("HEART");
    EXPECT_EQ(tab.grid()->entries(), Emoji::matching(Emoji::all(), "heart"));
    tab.setQuery(scalar(0x1F600));
    EXPECT_TRUE(tab.grid()->entries().isEmpty());
    EXPECT_EQ(tab.grid()->height(), 0);

    tab.setQuery("grinning face");
    ASSERT_FALSE(tab.grid()->entries().isEmpty());
    const QString first = tab.grid()->entries().first().character;
    QTest::mouseClick(tab.grid(), Qt::LeftButton, {}, tab.grid()->cellRect(0).center());
    EXPECT_EQ(pasted, QStringList{first});
    EXPECT_EQ(Defaults::shared().string("emoji.recents").value_or(""), Emoji::picked(Emoji::defaultRecents(), first));
    // The callback refers to the local list of pastes, so it is replaced before that list goes out
    // of scope.
    EmojiTab::setPaste({});
}
