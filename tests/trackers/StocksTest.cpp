// The stock model: chart answers into quotes, search answers into hits against a loopback
// service, prices as money, the watch list, refresh ages and price alerts.
#include "trackers/Stocks.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "settings/SettingsData.h"
#include "support/LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a chart answer around the given meta object. The text in extra lands right after the
// first result, still inside the result array, so it has to start with a comma to add a second
// result. The default closes contain a null on purpose, as a gap in the series.
QByteArray chart(const QByteArray& meta, const QByteArray& closes = "[41,null,45,50]", const QByteArray& extra = {}) {
    return R"({"chart":{"result":[{"meta":)" + meta + R"(,"indicators":{"quote":[{"close":)" + closes + "}]}}" + extra +
           "]}}";
}
const QByteArray kEuro =
    R"({"currency":"EUR","regularMarketPrice":50,"previousClose":40,"longName":"Sample Holdings"})";

} // namespace

TEST(StocksParse, ChartAnswers) {
    const auto q = Stocks::parse(chart(kEuro));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->name, "Sample Holdings");
    EXPECT_EQ(q->price, 50);
    EXPECT_EQ(q->previous, 40);
    // The null close is skipped, neither turned into 0 nor a reason to refuse the answer.
    EXPECT_EQ(q->points, (QList<double>{41, 45, 50}));
    EXPECT_EQ(q->currency, "EUR");
    // The change is relative to the previous close: (50 - 40) / 40 = 0.25.
    EXPECT_DOUBLE_EQ(q->change(), 0.25);

    // Each case states only whether a quote comes out. A null close is tolerated, but a text close
    // or text price refuses the whole answer, and so does a misshapen second result, even though
    // only the first one is used. Missing indicators are fine, while a missing price is not.
    struct Case {
        const char* name;
        QByteArray body;
        bool quote;
    } cases[] = {
        {"null result", R"({"chart":{"result":null}})", false},
        {"empty result", R"({"chart":{"result":[]}})", false},
        {"not JSON", "<html>", false},
        {"no price", chart(R"({"currency":"EUR","previousClose":40})"), false},
        {"a text close", chart(kEuro, R"([41,"45"])"), false},
        {"a text price", chart(R"({"regularMarketPrice":"50"})"), false},
        {"a second result of the wrong shape", chart(kEuro, "[1]", R"(,{"meta":[]})"), false},
        {"no meta", R"({"chart":{"result":[{"indicators":{}}]}})", false},
        {"no indicators", R"({"chart":{"result":[{"meta":{"regularMarketPrice":5}}]}})", true},
        {"non-finite", chart(R"({"regularMarketPrice":1e999})"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Stocks::parse(c.body).has_value(), c.quote) << c.name;

    const auto plain = Stocks::parse(R"({"chart":{"result":[{"meta":{"regularMarketPrice":5}}]}})");
    // Without a previous close the price takes its place, so the change is 0 and not a jump from
    // nothing. A missing currency becomes USD.
    EXPECT_EQ(plain->previous, 5);
    EXPECT_EQ(plain->change(), 0);
    EXPECT_EQ(plain->currency, "USD");
    EXPECT_TRUE(plain->points.isEmpty());
    // A previous close of 0 would be a division by zero, so the change is reported as 0.
    EXPECT_EQ(Stocks::parse(chart(R"({"regularMarketPrice":5,"chartPreviousClose":0})"))->change(), 0);
    // The short name wins; only the first result and series count.
    const auto named = Stocks::parse(chart(R"({"regularMarketPrice":5,"shortName":"S","longName":"L"})", "[1,2]",
                                           R"(,{"meta":{"regularMarketPrice":9}})"));
    EXPECT_EQ(named->name, "S");
    EXPECT_EQ(named->price, 5);
    QByteArray many = "[";
    // Every number but the first gets a comma before it. The 1500 closes are more than a quote
    // keeps, so the series is cut to kMaxPoints and the answer is still accepted.
    for (int i = 0; i < 1500; ++i) many += (i ? "," : "") + QByteArray::number(i);
    EXPECT_EQ(Stocks::parse(chart(R"({"regularMarketPrice":5})", many + "]"))->points.size(), Stocks::kMaxPoints);
    EXPECT_FALSE(Stocks::parse(QByteArray(Stocks::kMaxBody + 1, ' ')));
}

TEST(StocksParse, SearchHitsUrlsAndMoney) {
    const QList<Stocks::Match> hits = Stocks::parseSearch(
        R"({"quotes":[{"symbol":"AAPL","shortname":"Apple","longname":"Apple Inc.","typeDisp":"Equity"},
                      {"shortname":"no symbol"},{"symbol":"APLE","shortname":"Apple Hospitality"}],"news":[1]})");
    // Here the long name wins over the short one, the reverse of the chart answers. An entry
    // without a symbol is left out without spoiling the others, and a missing type becomes an
    // empty text.
    EXPECT_EQ(hits, (QList<Stocks::Match>{{"AAPL", "Apple Inc.", "Equity"}, {"APLE", "Apple Hospitality", ""}}));
    // A symbol of the wrong type drops its entry, and a null list gives no hits.
    EXPECT_TRUE(Stocks::parseSearch(R"({"quotes":[{"symbol":5}]})").isEmpty());
    EXPECT_TRUE(Stocks::parseSearch(R"({"quotes":null})").isEmpty());

    EXPECT_EQ(Stocks::chartUrl("https://q.example", "BTC-USD").toEncoded(),
              "https://q.example/v8/finance/chart/BTC-USD?range=1d&interval=5m");
    // A symbol stays one path segment: it cannot reach another path of the host.
    EXPECT_EQ(Stocks::chartUrl("https://q.example", "../v1/x?y#z").toEncoded(),
              "https://q.example/v8/finance/chart/..%2Fv1%2Fx%3Fy%23z?range=1d&interval=5m");
    // The ampersand is encoded as %26; left bare, it would end the query at "AT" and start another
    // parameter.
    EXPECT_EQ(Stocks::searchUrl("https://q.example", "AT&T b").toEncoded(),
              "https://q.example/v1/finance/search?q=AT%26T%20b&quotesCount=8&newsCount=0");

    // Prices below 10 get three decimals and prices from 10 up get two, so 9.999 keeps its digits
    // and 10 becomes $10.00. No currency counts as USD. The locale is passed in to keep the
    // expected texts independent of the machine.
    const std::tuple<double, std::optional<QString>, const char*> money[] = {{9.5, "USD", "$9.500"},
                                                                             {187.2, "USD", "$187.20"},
                                                                             {20, "EUR", "€20.00"},
                                                                             {9.999, "USD", "$9.999"},
                                                                             {10, std::nullopt, "$10.00"}};
    for (const auto& [value, currency, text] : money)
        EXPECT_EQ(Stocks::money(value, currency, "en_US"), QString::fromUtf8(text)) << value;
}

// Members are built in the order they are declared, before the constructor body runs. The model
// comes last because it uses the loader and its callbacks fill played and shown, and it is
// destroyed first for the same reason. The body then changes the settings under a living model,
// which has to read the host and the list from there afterwards.
class StocksModel : public ::testing::Test {
protected:
    StocksModel() {
        Defaults::shared().clearAllBut({});
        registerSettingDefaults();
        server.listen();
        Defaults::shared().set(Stocks::kQueryHostKey, server.base());
        server.setHandler([this](const LoopbackHttpServer::Request& r) {
            if (r.path.startsWith("/v8/finance/chart/")) {
                // 18 is the length of "/v8/finance/chart/", so what remains is the symbol.
                const QString symbol = r.path.mid(18);
                // A test sets the next price through prices; a symbol without an entry costs 90.
                return LoopbackHttpServer::Reply::json(chart(R"({"currency":"USD","regularMarketPrice":)" +
                                                             QByteArray::number(prices.value(symbol, 90)) + "}"));
            }
            if (r.path == "/v1/finance/search") {
                // The hit is the query in capitals with an X added, so "app" yields APPX and an
                // answer shows which query it belongs to.
                LoopbackHttpServer::Reply reply = LoopbackHttpServer::Reply::json(
                    R"({"quotes":[{"symbol":")" + r.value("q").toUpper().toUtf8() + R"(X"}]})");
                reply.hang = r.value("q") == "ap"; // the slow answer
                return reply;
            }
            return LoopbackHttpServer::Reply::withStatus(404, {});
        });
    }
    // Counts requests that reached the server. The quote is stored only later, when the reply has
    // come back, so a test that needs the price must wait for that as well.
    int chartRequests(const QString& symbol) const {
        return int(server.requestsFor("/v8/finance/chart/" + symbol).size());
    }
    // Runs the event loop until the condition holds, for at most 5 seconds. On a timeout the
    // ASSERT leaves only this helper, and the calling test goes on with its next line.
    void settle(const std::function<bool()>& done) { ASSERT_TRUE(QTest::qWaitFor(done, 5000)); }

    // Quote ages move only when a test advances this clock. The waits for network replies still
    // take real time.
    ScopedManualClock time;
    LoopbackHttpServer server;
    UrlLoader loader;
    QStringList played;
    QList<HUD> shown;
    QHash<QString, int> prices;
    Stocks stocks{
        Defaults::shared(), loader,
        Stocks::Outlets{[this](const QString& s) { played << s; }, [this](const HUD& h, double) { shown << h; }}};
};

TEST_F(StocksModel, SearchSendsItsQueryAndOnlyTheNewestAnswers) {
    QList<QList<Stocks::Match>> answers;
    stocks.search("", nullptr, [&](const QList<Stocks::Match>& m) { answers << m; });
    EXPECT_EQ(answers.size(), 1); // at once, asking nothing
    EXPECT_TRUE(server.requests().isEmpty());
    stocks.search("ap", nullptr, [&](const QList<Stocks::Match>& m) { answers << m; });
    stocks.search("app", nullptr, [&](const QList<Stocks::Match>& m) { answers << m; });
    // Two answers are the one for the empty query and the one for "app". The callback given with
    // "ap" is not called, since a newer search has replaced it.
    settle([&] { return answers.size() == 2; });
    EXPECT_EQ(answers.last(), (QList<Stocks::Match>{{"APPX", "", ""}}));
    const auto asked = server.requestsFor("/v1/finance/search");
    ASSERT_FALSE(asked.isEmpty());
    // Looks at the last request because the one for "ap" may or may not have been sent before it
    // was replaced.
    EXPECT_EQ(asked.last().target, "/v1/finance/search?q=app&quotesCount=8&newsCount=0");
    EXPECT_EQ(asked.last().headers.value("user-agent"), "Mozilla/5.0");
}

TEST_F(StocksModel, TheWatchListAndItsRefreshAges) {
    // Every change of the list is told at once, before any quote (there may never be one).
    QSignalSpy told(&stocks, &Stocks::changed);
    Defaults::shared().set("stocks.symbols", "ABC,XYZ");
    EXPECT_EQ(told.size(), 1);
    // Symbols are compared in capitals, and adding a known one moves it to the end instead of
    // listing it twice. XYZ is last already and stays there, while "abc" then moves ABC behind it.
    stocks.add("xyz");
    EXPECT_EQ(stocks.symbols(), (QStringList{"ABC", "XYZ"}));
    stocks.add("abc");
    EXPECT_EQ(stocks.symbols(), (QStringList{"XYZ", "ABC"}));
    EXPECT_GE(told.size(), 2);
    settle([&] { return stocks.quotes().contains("ABC") && stocks.quotes().contains("XYZ"); });
    EXPECT_EQ(stocks.quotes().value("ABC").price, 90);

    stocks.refreshIfStale(30); // the first after launch always runs
    // Each symbol had been fetched once before, so the refresh makes it two.
    settle([&] { return chartRequests("ABC") == 2 && chartRequests("XYZ") == 2; });
    // At an age of 20 the limit of 30 is not reached and the call does nothing. Another 11 make
    // 31, and the next call fetches again.
    time.clock.advance(20);
    stocks.refreshIfStale(30);
    time.clock.advance(11);
    stocks.refreshIfStale(30);
    settle([&] { return chartRequests("ABC") == 3 && chartRequests("XYZ") == 3; });
    // Real time for a surplus request to arrive, if one had been sent. Without it the count could
    // be read too early.
    QTest::qWait(100);
    EXPECT_EQ(chartRequests("ABC"), 3); // the refresh within its age asked nothing

    // Typed with a comma: stored as two, fetched at once as the one text.
    stocks.add("q1,q2");
    // The comma is also the separator of the stored list, so the one text "Q1,Q2" reads back as
    // two symbols.
    EXPECT_EQ(stocks.symbols(), (QStringList{"XYZ", "ABC", "Q1", "Q2"}));
    settle([&] { return server.requestsFor("/v8/finance/chart/Q1,Q2").size() == 1; });

    EXPECT_EQ(stocks.quotePage("BRK.B").toString(), "https://finance.yahoo.com/quote/BRK.B");
    Defaults::shared().set(Stocks::kQuotePageKey, "https://quotes.example");
    // The slash is encoded, so the symbol stays a single path segment here as well.
    EXPECT_EQ(stocks.quotePage("A/B").toString(QUrl::FullyEncoded), "https://quotes.example/quote/A%2FB");

    // The alert is set only to show that removing a symbol drops its alert along with its quote.
    stocks.setAlert("ABC", 100);
    stocks.remove("ABC");
    EXPECT_FALSE(stocks.quotes().contains("ABC"));
    EXPECT_FALSE(stocks.alert("ABC"));
    EXPECT_EQ(stocks.symbols(), (QStringList{"XYZ", "Q1", "Q2"}));
}

TEST_F(StocksModel, AlertsFireOnceWhenThePriceCrosses) {
    Defaults::shared().set("stocks.symbols", "AAPL");
    // The symbol is on the list already, so this leaves the list as it is and serves to fetch the
    // first quote.
    stocks.add("AAPL");
    settle([&] { return stocks.quotes().contains("AAPL"); }); // 90
    // The direction is settled when the alert is set, by comparing the target with the latest
    // price: 100 is above 90. That is why the quote has to be there first.
    stocks.setAlert("AAPL", 100);                             // waits for a rise
    EXPECT_EQ(stocks.alert("AAPL"), 100);
    prices["AAPL"] = 99;
    stocks.refreshIfStale(0);
    // Waits for the stored price too, since the request is counted before its answer is applied.
    // 99 is still below 100, so nothing may have fired.
    settle([&] { return chartRequests("AAPL") == 2 && stocks.quotes().value("AAPL").price == 99; });
    EXPECT_TRUE(shown.isEmpty());
    prices["AAPL"] = 101;
    // Moves the clock on so that the quote's age is past the limit of 0.
    time.clock.advance(1);
    stocks.refreshIfStale(0);
    settle([&] { return !shown.isEmpty(); });
    EXPECT_EQ(shown.first().text, "AAPL rose above " + Stocks::money(100, "USD")); // in the user's locale
    EXPECT_EQ(shown.first().icon, "chart.line.uptrend.xyaxis");
    EXPECT_EQ(played, QStringList{"None"}); // the registered "sound.other"
    EXPECT_FALSE(stocks.alert("AAPL"));     // once

    // Set at the price itself: it waits for a fall, and fires at that price.
    stocks.setAlert("AAPL", 101);
    // The price is still 101. A target equal to the price counts as a fall, and reaching it is
    // enough, so the alert fires without any further change.
    time.clock.advance(1);
    stocks.refreshIfStale(0);
    settle([&] { return shown.size() == 2; });
    EXPECT_EQ(shown.last().text, "AAPL fell below " + Stocks::money(101, "USD"));
    EXPECT_EQ(shown.last().tint, NamedColors::color(NamedColor::Red));

    // An entry without a direction never fires; without the sound setting "Glass" plays.
    Defaults::shared().set("stocks.alerts", QVariantMap{{"AAPL", QVariantMap{{"price", 50}}}});
    time.clock.advance(1);
    stocks.refreshIfStale(0);
    // The fifth request: one from add, then the refreshes at 99, at 101, for the fall and this
    // one.
    settle([&] { return chartRequests("AAPL") == 5; });
    // The request is counted before its reply is handled, so the model gets time to act on the
    // price before the count of alerts is checked.
    QTest::qWait(50);
    EXPECT_EQ(shown.size(), 2);
    // A stored value that is not a map reads as no alerts at all.
    Defaults::shared().set("stocks.alerts", QVariant(QStringLiteral("garbage")));
    EXPECT_FALSE(stocks.alert("AAPL"));
}
