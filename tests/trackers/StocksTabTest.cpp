// The Stocks tab offscreen over a loopback quote service: one search per pause in typing, Return
// adds the first hit or the typed text, the rows follow the watch list.
#include "trackers/StocksTab.h"

#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "settings/SettingsData.h"
#include "support/LoopbackHttpServer.h"
#include "trackers/StockRow.h"
#include "trackers/StocksCard.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(StocksTab, SearchAddAndRows) {
    Defaults::shared().clearAllBut({});
    registerSettingDefaults();
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // The host setting points at the loopback server before the model exists, so no request leaves
    // the machine.
    Defaults::shared().set(Stocks::kQueryHostKey, server.base());
    server.setHandler([](const LoopbackHttpServer::Request& r) {
        if (r.path == "/v1/finance/search")
            return LoopbackHttpServer::Reply::json(R"({"quotes":[{"symbol":"AAPL","longname":"Apple Inc.",)"
                                                   R"("typeDisp":"Equity"}]})");
        // Any path but the search gets a price of 90, so whatever symbol is added receives a
        // quote.
        return LoopbackHttpServer::Reply::json(R"({"chart":{"result":[{"meta":{"regularMarketPrice":90}}]}})");
    });
    UrlLoader loader;
    Stocks stocks(Defaults::shared(), loader, Stocks::Outlets{[](const QString&) {}, [](const HUD&, double) {}});
    StocksTab tab(stocks);
    tab.resize(600, 300);
    tab.show();
    EXPECT_TRUE(tab.showsEmptyState());

    // Both texts are set without the event loop running in between, so the pause after "ap" cannot
    // elapse and only "app" is searched.
    tab.field()->setText("ap");
    tab.field()->setText("app");
    // The wait covers both the typing pause and the reply, and it keeps events running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab.matches().isEmpty(); }, 5000));
    EXPECT_EQ(server.requestsFor("/v1/finance/search").size(), 1); // one pause, one search
    // Hits alone end the empty state, although the watch list still has nothing in it.
    EXPECT_FALSE(tab.showsEmptyState());
    // With hits present the first one is added, AAPL and not the typed "app". Submitting also
    // clears the field and the hits.
    tab.submit();
    EXPECT_EQ(stocks.symbols(), QStringList{"AAPL"});
    EXPECT_TRUE(tab.field()->text().isEmpty());
    EXPECT_TRUE(tab.matches().isEmpty());
    EXPECT_EQ(tab.rowSymbols(), QStringList{"AAPL"});

    // Without hits, Return adds the typed text.
    tab.field()->setText("zzz");
    // Submitted before the event loop runs again, so no hit for "zzz" can have arrived. The typed
    // text is stored in capitals.
    tab.submit();
    EXPECT_EQ(stocks.symbols(), (QStringList{"AAPL", "ZZZ"}));
    EXPECT_EQ(tab.rowSymbols(), (QStringList{"AAPL", "ZZZ"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stocks.quotes().contains("AAPL"); }, 5000));
    // The setting is removed behind the tab's back. The tab has to follow the stored list, not
    // just its own additions.
    Defaults::shared().remove("stocks.symbols");
    EXPECT_TRUE(tab.showsEmptyState());
}

TEST(StocksCard, TheFirstFourCompactOrWhereToAdd) {
    Defaults::shared().clearAllBut({});
    registerSettingDefaults();
    UrlLoader loader;
    Stocks stocks(Defaults::shared(), loader, Stocks::Outlets{[](const QString&) {}, [](const HUD&, double) {}});
    bool opened = false;
    StocksCard card(stocks, [&] { opened = true; });
    // An empty watch list gives a card without any StockRow.
    EXPECT_TRUE(card.shown().isEmpty());
    EXPECT_TRUE(card.findChildren<StockRow*>().isEmpty());
    // The list is stored as one comma-separated string. Six symbols go in and the first four come
    // out, in their stored order.
    Defaults::shared().set("stocks.symbols", "A,B,C,D,E,F");
    EXPECT_EQ(card.shown(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(card.hasAction());
    Defaults::shared().remove("stocks.symbols");
}
