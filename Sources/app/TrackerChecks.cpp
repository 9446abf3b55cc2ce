#include "app/DiagnosticRuns.h"

#include "trackers/ActivityTracker.h"
#include "trackers/Stocks.h"

#include <cmath>

namespace Checks {

QList<Check> trackerChecks() {
    // The Focus checks come first in this block once Focus modes are read.
    return {
        Check::that("stock quote parse",
                    [] {
                        const auto q =
                            Stocks::parse(R"({"chart":{"result":[{"meta":{"currency":"USD","regularMarketPrice":110,)"
                                          R"("chartPreviousClose":100,"shortName":"Tarvel Inc."},)"
                                          R"("indicators":{"quote":[{"close":[100,null,105,110]}]}}]}})");
                        return q && q->price == 110 && q->points == QList<double>{100, 105, 110} &&
                               std::abs(q->change() - 0.1) < 1e-9 && q->name == "Tarvel Inc.";
                    }),
        Check::that("unknown symbol", [] { return !Stocks::parse(R"({"chart":{"result":null}})"); }),
        Check::that("durations", [] { return duration(3720) == "1h 2m" && duration(59) == "0m"; }),
        Check::that("day keys",
                    [] { return ActivityTracker::key(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)).size() == 10; }),
    };
}

} // namespace Checks
