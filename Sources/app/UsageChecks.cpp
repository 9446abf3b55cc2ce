#include "app/DiagnosticRuns.h"

#include "island/StatsHoverCard.h"

namespace Checks {

QList<Check> usageChecks() {
    // The statistics card's units close the block.
    return {
        Check::that("stats card units",
                    [] {
                        return StatsHoverCard::gb(13851269529.6, 1073741824) == "12.9 GB" &&
                               StatsHoverCard::gb(104000000000, 1000000000) == "104 GB" &&
                               StatsHoverCard::speed(1200) == "1 KB/s" && StatsHoverCard::speed(2500000) == "2.5 MB/s";
                    }),
    };
}

} // namespace Checks
