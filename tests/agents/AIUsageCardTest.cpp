// The home grid's AI usage card: today's cost and tokens, and the rescan it asks for on screen.
#include "agents/AIUsageCard.h"
#include "agents/AIUsage.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AIUsageCard, CostAndTokenTexts) {
    // A default-constructed QLocale copies the current default, which is put back at the end
    // because the whole process shares it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Costs keep two decimals and no thousands separator: 3.456 gives $3.46, and 1234.5 gives
    // $1234.50.
    const struct {
        double cost;
        const char* text;
    } costs[] = {{0, "$0.00"}, {0.004, "$0.00"}, {3.456, "$3.46"}, {1234.5, "$1234.50"}};
    for (const auto& c : costs) EXPECT_EQ(AIUsageCard::cost(c.cost), c.text) << c.cost;
    // 870 is written out, while the larger counts are shortened to one decimal, so 1234567 reads
    // 1.2M.
    const struct {
        qint64 tokens;
        const char* text;
    } tokens[] = {{0, "0 tokens today"},
                  {870, "870 tokens today"},
                  {1234567, "1.2M tokens today"},
                  {45000, "45.0K tokens today"}};
    for (const auto& t : tokens) EXPECT_EQ(AIUsageCard::tokens(t.tokens), t.text) << t.tokens;
    QLocale::setDefault(before);
}

TEST(AIUsageCard, AnEmptyHistoryReadsZeroAndShowingAsksForARescan) {
    QTemporaryDir home;
    AIUsage ai(home.path(), [] { return 0; });
    bool opened = false;
    AIUsageCard card(ai, [&opened] { opened = true; });
    EXPECT_EQ(card.title(), QString("AI Usage"));
    EXPECT_EQ(card.icon(), "sparkles");
    EXPECT_TRUE(card.hasAction());
    EXPECT_EQ(card.costText(), "$0.00");
    EXPECT_EQ(card.tokensText(), "0 tokens today");
    // Building the card asks for nothing; the request comes with show().
    EXPECT_EQ(ai.refreshRequests(), 0);
    card.show();
    EXPECT_EQ(ai.refreshRequests(), 1);
    ai.waitForScan();
    // Hiding comes first because show() on a widget that is already visible sends no new show
    // event.
    card.hide();
    card.show();
    EXPECT_EQ(ai.refreshRequests(), 2) << "each time it comes on screen, whatever the meter makes of it";
}
