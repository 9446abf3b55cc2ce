// The Stocks pane's rows: what the search row stores, the list with its Remove buttons, and the
// placeholder.
#include "settings/StocksRows.h"

#include "platform/files/Defaults.h"
#include "settings/DynamicRows.h"
#include "ui/IslandButton.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(StocksRows, TheSearchRowPutsOneSymbolInFront) {
    const std::tuple<QStringList, const char*, QStringList> cases[] = {
        {{"MSFT"}, " aapl ", {"AAPL", "MSFT"}},
        {{"MSFT", "AAPL"}, "aapl", {"AAPL", "MSFT"}}, // a duplicate moves to the front
        {{"MSFT"}, "  \t", {"MSFT"}},
        {{"MSFT"}, "", {"MSFT"}},
        {{}, "btc-usd\t", {"BTC-USD"}},
    };
    for (const auto& [before, query, after] : cases) EXPECT_EQ(StocksRows::added(before, query), after) << query;

    Defaults::shared().set("stocks.symbols", "MSFT");
    StocksRows search(true, Defaults::shared());
    search.field()->setText(" aapl ");
    search.submit();
    EXPECT_EQ(Defaults::shared().stringOr("stocks.symbols", {}), "AAPL,MSFT");
    EXPECT_TRUE(search.field()->text().isEmpty());
    search.field()->setText("   ");
    search.submit();
    EXPECT_EQ(search.field()->text(), "   "); // nothing to add: the field keeps its text
}

TEST(StocksRows, TheListFollowsTheSettingAndRemoves) {
    Defaults::shared().set("stocks.symbols", "AAPL,MSFT");
    StocksRows list(false, Defaults::shared());
    EXPECT_EQ(list.shown(), (QStringList{"AAPL", "MSFT"}));
    EXPECT_EQ(list.findChildren<IslandButton*>().size(), 2);
    list.removeSymbol("AAPL");
    EXPECT_EQ(list.shown(), QStringList{"MSFT"});
    list.removeSymbol("MSFT");
    EXPECT_TRUE(list.showsPlaceholder());
    Defaults::shared().set("stocks.symbols", ",,");
    EXPECT_FALSE(list.showsPlaceholder()); // only commas: neither rows nor the placeholder
    EXPECT_TRUE(list.shown().isEmpty());
    Defaults::shared().remove("stocks.symbols");
}
