/*
 * Feeds made-up entries through the palette's filter and its list model, without a view. Small
 * helpers turn titles into entries and results back into titles, so an expected ranking is a plain
 * list of strings. The filter tests call Palette::filter directly; the model tests change the
 * query or move the selection and then read what the model shows. Each test builds its own model,
 * so nothing carries over between them.
 */
#include "tools/Palette.h"
#include "tools/PaletteModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QList<PaletteItem> named(const QStringList& titles) {
    QList<PaletteItem> items;
    for (const auto& t : titles) items.append(PaletteItem(t, "app", [] {}));
    return items;
}

QStringList titles(const QList<PaletteItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.title;
    return out;
}

const QStringList kFour{"Turn On Caffeine", "Clean Keyboard", "Open Calculator", "Calendar"};

struct FilterCase {
    const char* query;
    QStringList expected;
};

// googletest finds this by argument lookup and prints the query for a case instead of the raw
// bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << '"' << c.query << '"'; }

class PaletteFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(PaletteFilter, KeepsAndRanksTheFourEntries) {
    EXPECT_EQ(titles(Palette::filter(named(kFour), GetParam().query)), GetParam().expected) << GetParam().query;
}

// Every query word must occur in the title, in any order: "caf   turn" finds Turn On Caffeine,
// "off caf" finds nothing. For "cal", Calendar begins with the query and so passes Open
// Calculator, which stands earlier in the list. Tests are named by index because the queries hold
// blanks, which test names can't.
INSTANTIATE_TEST_SUITE_P(
    Queries, PaletteFilter,
    testing::Values(FilterCase{"cal", {"Calendar", "Open Calculator"}}, FilterCase{"turn caf", {"Turn On Caffeine"}},
                    FilterCase{"", kFour}, FilterCase{"   ", kFour}, FilterCase{"\t ", kFour},
                    FilterCase{"  CAL  ", {"Calendar", "Open Calculator"}},
                    FilterCase{"caf   turn", {"Turn On Caffeine"}}, FilterCase{"off caf", {}}, FilterCase{"zzz", {}},
                    // A line break is not a blank to trim: nothing holds it.
                    FilterCase{"cal\n", {}}),
    [](const testing::TestParamInfo<FilterCase>& info) { return "query" + std::to_string(info.index); });

TEST(PaletteFilterRanks, WordPrefixBeatsInnerMatchAndTiesKeepListOrder) {
    // "on caf": the title word "On" begins with the first query word, so it is rank 1 and comes
    // before an entry that only holds "on" inside a word.
    const auto ranked = titles(Palette::filter(named({"Cafe Monitor", "Turn On Caffeine"}), "on caf"));
    EXPECT_EQ(ranked, (QStringList{"Turn On Caffeine", "Cafe Monitor"}));

    // "Other X" lacks the word and drops out. The other two rank equally, and B staying before A
    // shows that ties are not sorted by title.
    const auto ties = titles(Palette::filter(named({"Xterm B", "Other X", "Xterm A"}), "xterm"));
    EXPECT_EQ(ties, (QStringList{"Xterm B", "Xterm A"}));
}

TEST(PaletteFilterRanks, WholeQueryPrefixIncludesItsSpaces) {
    // Both begin with the first word; only one begins with the whole query.
    const auto ranked = titles(Palette::filter(named({"Open Notes Later", "Open Notes"}), "open notes l"));
    EXPECT_EQ(ranked, (QStringList{"Open Notes Later"}));
    // Both titles hold both words, but only "Open Notes" begins with "open no", so it overtakes
    // the entry listed before it.
    const auto both = titles(Palette::filter(named({"Notes Open", "Open Notes"}), "open no"));
    EXPECT_EQ(both, (QStringList{"Open Notes", "Notes Open"}));
}

QStringList many(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QString("Run Task %1").arg(i);
    return out;
}

TEST(PaletteModelTest, ShowsAtMostSixtyAndDownStopsAtTheLast) {
    PaletteModel model(named(many(75)));
    ASSERT_EQ(model.shown().size(), PaletteModel::kMaxShown);
    EXPECT_EQ(model.shown().last().title, "Run Task 59");
    // 59 steps reach the last of the 60 shown rows; the other 41 must change nothing.
    for (int i = 0; i < 100; ++i) model.moveDown();
    EXPECT_EQ(model.selection(), 59);
    EXPECT_EQ(model.selected()->title, "Run Task 59");
}

TEST(PaletteModelTest, QueryChangePutsTheSelectionBackOnTheFirstRow) {
    PaletteModel model(named(many(10)));
    model.moveDown();
    model.moveDown();
    // Attached after the two moves, so it counts only the jump from row 2 back to row 0.
    QSignalSpy moved(&model, &PaletteModel::selectionChanged);
    model.setQuery("task 1");
    EXPECT_EQ(model.selection(), 0);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(titles(model.shown()), (QStringList{"Run Task 1"}));
    model.setQuery("");
    EXPECT_EQ(model.shown().size(), 10);
}

TEST(PaletteModelTest, UpAndDownStayInsideTheList) {
    PaletteModel model(named({"One", "Two"}));
    model.moveUp();
    EXPECT_EQ(model.selection(), 0);
    model.moveDown();
    model.moveDown();
    EXPECT_EQ(model.selection(), 1);

    model.setQuery("nothing like it");
    model.moveDown();
    // With no matches the selection is still 0, though there is no row 0. Callers must test
    // selected() for null.
    EXPECT_EQ(model.selection(), 0);
    EXPECT_EQ(model.selected(), nullptr);
}

TEST(PaletteModelTest, ItemsAreFixedAndEachHasItsOwnId) {
    const auto items = named({"One", "One"});
    EXPECT_NE(items[0].id, items[1].id);
    PaletteModel model(items);
    model.setQuery("one");
    ASSERT_EQ(model.shown().size(), 2);
    EXPECT_EQ(model.shown()[0].id, items[0].id);
    EXPECT_EQ(model.items().size(), 2);
}

} // namespace
