#include "app/DiagnosticRuns.h"

#include "island/StatsHoverCard.h"
#include "monitors/SystemStats.h"

namespace Checks {

QList<Check> usageChecks() {
    // The statistics card's units close the block.
    return {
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
