// The settings search: which rows a query finds, in which order, under which pane.
#include "settings/SettingsSearch.h"

#include "platform/files/Defaults.h"
#include "settings/RowView.h"
#include "settings/SearchResults.h"
#include "settings/SettingsState.h"
#include "ui/TextBlock.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

// Readable failure output for texts (found by argument lookup, so at global scope).
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

Pane pane(const QString& id, QList<Section> sections) {
    Pane p;
    p.id = id;
    p.title = id.toUpper();
    p.sections = std::move(sections);
    return p;
}

Row row(const QString& title, const QString& subtitle = {}, RowKind kind = RowKind::info()) {
    return makeRow("gearshape", NamedColor::Gray, title, subtitle, {}, kind);
}

// Two panes, listed in the table in the opposite order of their names, both ending with the one
// shared "Restore Defaults" section.
QList<Pane> fixture() {
    const Section shared = restoreDefaults();
    return {
        pane("zulu", {makeSection("Z",
                                  {
                                      row("Keep Awake", "Stops the display sleeping", RowKind::toggle(false)),
                                      row("Café Mode", {}, RowKind::button("Brew")),
                                      row("ESPRESSO"),
                                      row("İSTANBUL"),
                                  }),
                      shared}),
        pane("alpha", {makeSection(std::nullopt,
                                   {
                                       row("Cafe Lights", "Warm light in the evening", RowKind::dynamic("lights")),
                                       row("Keyboard", {}, RowKind::link()),
                                   }),
                       shared}),
    };
}

QStringList found(const QList<SearchResult>& results) {
    QStringList out;
    for (const SearchResult& r : results) out << r.pane->id + "/" + r.row->title;
    return out;
}

} // namespace

TEST(SettingsSearch, QueriesFindTitlesAndSubtitlesInTableOrder) {
    const QList<Pane> table = fixture();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char* name;
        QString query;
        QStringList expected;
    };
    const Case cases[] = {
        {"small letters", "keep", {"zulu/Keep Awake"}},
        {"capitals find the same rows", "KEEP", {"zulu/Keep Awake"}},
        {"a subtitle counts", "sleeping", {"zulu/Keep Awake"}},
        {"a plain e is no é", "cafe", {"alpha/Cafe Lights"}},
        {"an é is no plain e", "café", {"zulu/Café Mode"}},
        {"capital accented letters lower as such", "CAFÉ", {"zulu/Café Mode"}},
        {"every kind takes part, live rows and links too", "ke", {"zulu/Keep Awake", "alpha/Keyboard"}},
        {"a single space finds every row with two words",
         " ",
         {"zulu/Keep Awake", "zulu/Café Mode", "zulu/Restore Defaults", "alpha/Cafe Lights", "alpha/Restore Defaults"}},
        {"the shared row once per pane, each under its own pane",
         "restore",
         {"zulu/Restore Defaults", "alpha/Restore Defaults"}},
        {"nothing matches", "zebra", {}},
        {"an empty query is no search", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(found(search(table, c.query, english)), c.expected) << c.name;
}

TEST(SettingsSearch, CaseFollowsTheLocale) {
    const QList<Pane> table = fixture();
    // Turkish lowers İ to a plain i; English keeps the dot as a mark of its own.
    EXPECT_EQ(found(search(table, "istanbul", QLocale(QLocale::Turkish, QLocale::Turkey))),
              QStringList{"zulu/İSTANBUL"});
    EXPECT_TRUE(search(table, "istanbul", QLocale(QLocale::English, QLocale::UnitedStates)).isEmpty());
}

// Over the real table: "restore" lists the restore row of every pane that ends with it, in the
// table's order, which is not the sidebar's.
TEST(SettingsSearch, TheRealTableInTableOrderNotSidebarOrder) {
    const QList<SearchResult> results = search(panes(), "restore");
    const auto isShared = [](const Pane& p, const Row* row) {
        return !p.sections.isEmpty() && p.sections.last().rows.size() == 1 && &p.sections.last().rows[0] == row &&
               row->title == "Restore Defaults" && row->kind.text == "Restore…";
    };
    QStringList restorePanes, tableOrder, sidebarOrder;
    for (const SearchResult& r : results)
        if (isShared(*r.pane, r.row)) restorePanes << r.pane->id;
    for (const Pane& p : panes())
        if (!p.sections.isEmpty() && isShared(p, &p.sections.last().rows[0])) tableOrder << p.id;
    EXPECT_EQ(restorePanes, tableOrder);
    EXPECT_EQ(restorePanes.size(), 24);
    for (const SidebarGroup& g : sidebarGroups())
        for (const QString& id : g.ids)
            if (tableOrder.contains(id)) sidebarOrder << id;
    EXPECT_NE(restorePanes, sidebarOrder);
    // Each hit's row belongs to its pane.
    for (const SearchResult& r : results) {
        bool inPane = false;
        for (const Section& s : r.pane->sections)
            for (const Row& row : s.rows) inPane = inPane || &row == r.row;
        EXPECT_TRUE(inPane) << r.pane->id.toStdString() << " " << r.row->title.toStdString();
    }
}

// MARK: The results view

namespace {
class SearchResultsView : public ::testing::Test {
protected:
    void SetUp() override { registerSettingDefaults(); }
    SettingsState state;
};
} // namespace

TEST_F(SearchResultsView, HitsAreBuiltAsThePageScrollsTowardsThem) {
    SearchResults view("e", nullptr, Defaults::shared(), &state);
    const qsizetype total = view.results().size();
    ASSERT_GT(total, 300); // one letter matches hundreds of rows
    EXPECT_EQ(view.heading()->text(), "Results for \u201Ce\u201D");
    EXPECT_EQ(view.emptyNote(), nullptr);
    EXPECT_EQ(view.built(), SearchResults::kFirstBatch);

    view.resize(486, 697);
    view.show();
    // Once laid out, at least a page beyond what is in view is there.
    QScrollBar* bar = view.scrollArea()->verticalScrollBar();
    const auto aPageAhead = [&] { return bar->maximum() - bar->value() >= view.scrollArea()->viewport()->height(); };
    EXPECT_TRUE(QTest::qWaitFor(aPageAhead, 5000));
    EXPECT_LT(view.built(), 80);

    // Each scroll to the end builds the next hits, and only those.
    for (int step = 0; step < 3; ++step) {
        const int before = view.built();
        bar->setValue(bar->maximum());
        EXPECT_TRUE(QTest::qWaitFor(aPageAhead, 5000)) << step;
        EXPECT_GT(view.built(), before) << step;
        EXPECT_LT(view.built(), before + 80) << step;
    }
    // In table order, each under its pane's title.
    view.buildMore(int(total));
    ASSERT_EQ(view.built(), total);
    for (int i = 0; i < total; ++i) {
        EXPECT_EQ(view.rowView(i)->row().id, view.results()[i].row->id) << i;
        EXPECT_EQ(view.rowView(i)->paneID(), view.results()[i].pane->id) << i;
        EXPECT_FALSE(view.rowView(i)->tile());
        EXPECT_EQ(view.paneButton(i)->text(), view.results()[i].pane->title) << i;
    }
}

TEST_F(SearchResultsView, ARestoreHitActsOnItsOwnPaneAndItsTitleOpensThePane) {
    SearchResults view("restore", nullptr, Defaults::shared(), &state);
    view.buildMore(100);
    QStringList panesOfRestore;
    for (int i = 0; i < view.built(); ++i)
        if (view.rowView(i)->row().subtitle == restoreDefaults().rows[0].subtitle)
            panesOfRestore << view.rowView(i)->paneID();
    EXPECT_EQ(panesOfRestore.size(), 24);
    EXPECT_EQ(panesOfRestore.first(), "general");
    EXPECT_EQ(QSet<QString>(panesOfRestore.begin(), panesOfRestore.end()).size(), 24);

    // The hit's own pane title leads to that pane.
    ASSERT_EQ(view.rowView(3)->paneID(), view.results()[3].pane->id);
    view.paneButton(3)->click();
    EXPECT_EQ(state.pane(), view.results()[3].pane->id);
}

TEST_F(SearchResultsView, NothingFoundSaysSo) {
    SearchResults view("zzzq", nullptr, Defaults::shared(), &state);
    EXPECT_EQ(view.heading()->text(), "Results for \u201Czzzq\u201D");
    ASSERT_NE(view.emptyNote(), nullptr);
    EXPECT_EQ(view.emptyNote()->text(), "Nothing matches. Try another word.");
    EXPECT_EQ(view.built(), 0);
    EXPECT_EQ(view.heading()->font().pixelSize(), 20);
}
