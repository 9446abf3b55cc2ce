// The stock row and its pieces offscreen: the tile's hue, the line's mapping, the texts, the
// compact form and the alert editor.
#include "trackers/StockRow.h"

#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "settings/SettingsData.h"
#include "trackers/Stocks.h"
#include "ui/SymbolButton.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(StockRow, TilesLinesAndTexts) {
    // The numbers fit a running hash of hue * 31 + character code, modulo 360: "A" is 65, and "AB"
    // is 65 * 31 + 66 = 2081, which leaves 281.
    EXPECT_EQ(TickerTile::hue("A"), 65);
    EXPECT_EQ(TickerTile::hue("AB"), 281);
    EXPECT_EQ(TickerTile::hue(""), 0);

    // hi touches the top, lo the bottom; all equal to the baseline: everything at the bottom.
    EXPECT_DOUBLE_EQ(Sparkline::y(110, {100, 110}, 105, 20), 0);
    // The arguments are value, points, baseline and height. The baseline 105 lies inside 100 to
    // 110 and so does not widen the range.
    EXPECT_DOUBLE_EQ(Sparkline::y(100, {100, 110}, 105, 20), 20);
    // Here the range is zero, so scaling by it would divide by zero. The result is the full height
    // instead, 26.
    EXPECT_DOUBLE_EQ(Sparkline::y(5, {5, 5}, 5, 26), 26);

    // The change is a fraction, not a percentage: 0.0123 becomes 1.23. Zero carries a plus sign.
    EXPECT_EQ(StockRow::changeText(0, "en_US"), "+0.00%");
    EXPECT_EQ(StockRow::changeText(0.0123, "en_US"), "+1.23%");
    EXPECT_EQ(StockRow::changeText(-0.004, "en_US"), "-0.40%");

    const std::pair<const char*, std::optional<double>> targets[] = {
        {"9,5", 95},        {"100", 100},           {"-3", -3}, {"1e2", 100}, {"abc", std::nullopt},
        {"", std::nullopt}, {"1 000", std::nullopt}};
    // Commas are dropped as group separators and are not decimal marks, so "9,5" reads as 95. A
    // space makes the text invalid.
    for (const auto& [text, value] : targets) EXPECT_EQ(StockRow::readTarget(text), value) << text;
}

TEST(StockRow, FullAndCompactForms) {
    Defaults::shared().clearAllBut({});
    registerSettingDefaults();
    UrlLoader loader;
    Stocks stocks(Defaults::shared(), loader, Stocks::Outlets{[](const QString&) {}, [](const HUD&, double) {}});

    // A symbol without a quote shows a dash and no change text.
    StockRow none("ZZZ", false, stocks);
    EXPECT_EQ(none.priceText(), "—");
    EXPECT_EQ(none.changeText(), "");

    Stocks::Quote q;
    q.name = "Sample Alpha Inc.";
    q.price = 343.91;
    q.previous = 347.73;
    q.points = {340, 342, 344};
    // The quote is put in directly, so the row has a price without any request.
    stocks.setQuote("SMPA", q);
    StockRow full("SMPA", false, stocks);
    EXPECT_EQ(full.priceText(), Stocks::money(343.91, "USD"));
    // (343.91 - 347.73) / 347.73 is about -0.011, hence the minus.
    EXPECT_TRUE(full.changeText().startsWith('-'));
    ASSERT_TRUE(full.bell());
    EXPECT_EQ(full.bell()->symbol(), "bell");

    full.toggleEditor();
    EXPECT_TRUE(full.editing());
    full.targetField()->setText("abc");
    full.save();
    EXPECT_TRUE(full.editing()); // bad input keeps it open
    full.targetField()->setText("3,50");
    // "3,50" is read as 350 by the comma rule above. A valid save closes the editor, stores the
    // alert and fills the bell.
    full.save();
    EXPECT_FALSE(full.editing());
    EXPECT_EQ(stocks.alert("SMPA"), 350);
    EXPECT_EQ(full.bell()->symbol(), "bell.fill");
    full.toggleEditor();
    // The editor reopens with the stored target, written with one decimal even when it is whole.
    EXPECT_EQ(full.targetField()->text(), "350.0");

    StockRow compact("SMPA", true, stocks);
    // In the compact form these accessors return null, so callers have to check them.
    EXPECT_FALSE(compact.bell());
    EXPECT_FALSE(compact.removeButton());
    EXPECT_FALSE(compact.targetField());
}
