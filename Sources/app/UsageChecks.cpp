#include "app/DiagnosticRuns.h"

#include "agents/AIUsage.h"
#include "island/StatsHoverCard.h"
#include "monitors/SystemStats.h"

namespace Checks {

QList<Check> usageChecks() {
    // The streaks, the change against last week and the last 30 days join with the usage meter; the
    // statistics card's units close the block.
    return {
        Check::that("token counts",
                    [] {
                        return AIUsage::compact(245900000) == "245.9M" && AIUsage::compact(1600000000) == "1.6B" &&
                               AIUsage::compact(870) == "870";
                    }),
        Check::that("money", [] { return AIUsage::money(95.481) == "$95.48"; }),
        Check::that("model names",
                    [] {
                        return AIUsage::shortModel("claude-opus-4-5-20251101") == "opus-4-5" &&
                               AIUsage::modelName("claude-opus-5") == "Opus 5" &&
                               AIUsage::modelName("claude-haiku-4-5-20251001") == "Haiku 4.5";
                    }),
        Check::that("energy from top's second sample",
                    [] {
                        // Two samples of the energy listing; the first one's figures mean nothing.
                        const QString listing = "Processes: 500 total\nPID    POWER\n1      0.0\n\n"
                                                "Processes: 500 total\nPID    POWER\n812    12.5\n77     3.1\n";
                        return SystemStats::parseTop(listing) == QMap<qint32, double>{{812, 12.5}, {77, 3.1}};
                    }),
        Check::that("stats card units",
                    [] {
                        return StatsHoverCard::gb(13851269529.6, 1073741824) == "12.9 GB" &&
                               StatsHoverCard::gb(104000000000, 1000000000) == "104 GB" &&
                               StatsHoverCard::speed(1200) == "1 KB/s" && StatsHoverCard::speed(2500000) == "2.5 MB/s";
                    }),
    };
}

} // namespace Checks
