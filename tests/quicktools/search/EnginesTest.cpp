// What a line of text searches where: keywords, the selected engine and its fallback, the query's
// encoding, the recent list, and the user's own engines as stored.
#include "quicktools/search/Engines.h"
#include "platform/files/Defaults.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

class EnginesTest : public ::testing::Test {
protected:
    EnginesTest() : engines(store, {[this](const QUrl& url) { opened << url; }, [this] { ++closed; }}) {}

    Defaults store{QString()};
    QList<QUrl> opened;
    int closed = 0;
    Engines engines;
};

struct SearchCase {
    const char* selected; // nullptr: none stored
    const char* text;
    const char* url;      // nullptr: nothing opens
    const char* recorded; // the recent query
};

TEST_F(EnginesTest, InputToLinkAndRecentQuery) {
    engines.add({"Docs", "https://docs.example.org/find?term=%@", "d"});
    const SearchCase cases[] = {
        {nullptr, "cats", "https://www.google.com/search?q=cats", "cats"},
        {"Bing", "gh lumbra", "https://github.com/search?q=lumbra", "lumbra"},
        {"Bing", "hello world", "https://www.bing.com/search?q=hello%20world", "hello world"},
        // Keywords are case-sensitive.
        {nullptr, "G cats", "https://www.google.com/search?q=G%20cats", "G cats"},
        {"DuckDuckGo", "g cats", "https://www.google.com/search?q=cats", "cats"},
        // A keyword alone, once trimmed, is an ordinary query.
        {"Wikipedia", "  gh  ", "https://en.wikipedia.org/w/index.php?search=gh", "gh"},
        // A name that is no engine searches with Google.
        {"Deleted Engine", "x", "https://www.google.com/search?q=x", "x"},
        // The user's engines take part in both.
        {"Docs", "qt", "https://docs.example.org/find?term=qt", "qt"},
        {nullptr, "d qt", "https://docs.example.org/find?term=qt", "qt"},
        // Only the text after the first space is the query, untouched.
        {nullptr, "yt  two  spaces", "https://www.youtube.com/results?search_query=%20two%20%20spaces", " two  spaces"},
        // Delimiters of a query reach the engine as text.
        {nullptr, "AT&T", "https://www.google.com/search?q=AT%26T", "AT&T"},
        {nullptr, "c++", "https://www.google.com/search?q=c%2B%2B", "c++"},
        {nullptr, "a=b?c#d", "https://www.google.com/search?q=a%3Db%3Fc%23d", "a=b?c#d"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.selected)
            engines.setSelected(c.selected);
        else
            store.remove("search.selected");
        opened.clear();
        engines.search(QString::fromUtf8(c.text));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), QString::fromUtf8(c.url));
        EXPECT_EQ(engines.recents().value(0), QString::fromUtf8(c.recorded));
    }
    EXPECT_EQ(closed, int(std::size(cases)));
    // The encoded query decodes back to the text as typed.
    EXPECT_EQ(QUrlQuery(engines.target("AT&T")->url).queryItemValue("q", QUrl::FullyDecoded), "AT&T");
}

TEST_F(EnginesTest, EmptyInputOpensNothingAndKeepsThePanelOpen) {
    for (const char* text : {"", "   ", "\t", "gh "}) {
        SCOPED_TRACE(text);
        engines.search(QString::fromUtf8(text));
    }
    // "gh " trims to "gh", a query of its own; the rest do nothing at all.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engines.recents(), QStringList{"gh"});
}

TEST_F(EnginesTest, RecentsMoveToTheFrontWithoutDuplicatesAndKeepEight) {
    for (int i = 1; i <= 10; ++i) engines.search(QString("q%1").arg(i));
    EXPECT_EQ(engines.recents(), (QStringList{"q10", "q9", "q8", "q7", "q6", "q5", "q4", "q3"}));
    engines.search("q5");
    EXPECT_EQ(engines.recents(), (QStringList{"q5", "q10", "q9", "q8", "q7", "q6", "q4", "q3"}));
    // The keyword is not part of what is recorded.
    engines.search("gh q9");
    EXPECT_EQ(engines.recents().mid(0, 3), (QStringList{"q9", "q5", "q10"}));
}

TEST_F(EnginesTest, OnlyWebTemplatesOpen) {
    engines.add({"Script", "javascript:alert('%@')", "js"});
    engines.add({"Files", "file:///tmp/%@", "f"});
    engines.add({"Plain", "http://search.example.org/?q=%@", "pl"});
    for (const char* text : {"js hi", "f hi"}) {
        engines.search(QString::fromUtf8(text));
        EXPECT_TRUE(opened.isEmpty()) << text;
    }
    EXPECT_TRUE(engines.recents().isEmpty());
    EXPECT_EQ(closed, 0);
    engines.search("pl hi");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "http");
}

TEST_F(EnginesTest, AddAndRemoveGoByName) {
    engines.add({"Mine", "https://a.example/?q=%@", ""});
    engines.add({"Mine", "https://b.example/?q=%@", "m"});
    ASSERT_EQ(engines.custom().size(), 1);
    EXPECT_EQ(engines.custom()[0].url, "https://a.example/?q=%@");
    // A custom engine may share a built-in's name; the built-in is found first.
    engines.add({"Google", "https://mirror.example/?q=%@", ""});
    engines.setSelected("Google");
    EXPECT_EQ(engines.target("x")->url.host(), "www.google.com");
    engines.setCustom(engines.custom() + QList<Engine>{{"Mine", "https://c.example/?q=%@", ""}});
    engines.remove({"Mine", "", ""});
    ASSERT_EQ(engines.custom().size(), 1);
    EXPECT_EQ(engines.custom()[0].name, "Google");
}

TEST(EnginesStore, TheUsersEnginesSurviveAndBadDataReadsEmpty) {
    QTemporaryDir dir;
    const QString file = dir.filePath("store.conf");
    const QList<Engine> mine{{"Kagi", "https://kagi.com/search?q=%@", ""}, {"SO", "https://so.example/?q=%@", "so"}};
    {
        Defaults store(file);
        Engines(store, {[](const QUrl&) {}, [] {}}).setCustom(mine);
        store.sync();
    }
    Defaults store(file);
    EXPECT_EQ(Engines(store, {[](const QUrl&) {}, [] {}}).custom(), mine);

    EXPECT_EQ(Engines::decode(Engines::encode(mine)), mine);
    for (const char* bad : {"", "{}", "[1]", R"([{"name":"a","url":"b"}])", R"([{"name":"a","url":"b","key":3}])",
                            R"([{"name":"a","url":"b","key":""},{"name":"c"}])", "not json"})
        EXPECT_TRUE(Engines::decode(bad).isEmpty()) << bad;
}

TEST(EnginesLists, BuiltInsAndExamplesAreSecureSearchPages) {
    ASSERT_EQ(Engines::builtIn().size(), 9);
    ASSERT_EQ(Engines::examples().size(), 8);
    QStringList keys;
    for (const Engine& e : Engines::builtIn() + Engines::examples()) {
        SCOPED_TRACE(e.name.toStdString());
        const QUrl url(QString(e.url).replace("%@", "x"), QUrl::StrictMode);
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.scheme(), "https");
        EXPECT_FALSE(url.host().isEmpty());
        EXPECT_EQ(e.url.count("%@"), 1);
        if (!e.key.isEmpty()) keys << e.key;
    }
    EXPECT_EQ(keys, (QStringList{"g", "ddg", "b", "p", "yt", "gh", "w", "map", "az", "so"}));
    EXPECT_EQ(Engines::builtIn()[5].name, "GitHub");
    EXPECT_EQ(Engines::examples()[7].name, "Google Translate");
}

} // namespace
