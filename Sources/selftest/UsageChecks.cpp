/*
 * Compares the usage figures shown to the user, such as streaks, token counts, money and model
 * names, with results worked out by hand, along with the energy parser and the statistics card's
 * units. Apart from the 30-day check, which reads the clock once, the inputs are constants, so a
 * failure points to the calculation or the wording.
 */
#include "selftest/CheckLists.h"

#include "agents/AIUsage.h"
#include "island/StatsHoverCard.h"
#include "monitors/SystemStats.h"

namespace Checks {

QList<Check> usageChecks() {
    // The statistics card's units close the block.
    return {
        {"streak counts back from yesterday when today is idle",
         [](Recorder& r) {
             // The last entry is today. It is idle, so counting starts one day earlier, finds one
             // active day and stops at the gap; the longest run is the three in the middle.
             const auto [current, longest] = AIUsage::streak({true, true, false, true, true, true, false, true, false});
             r.check(current == 1 && longest == 3,
                     QStringLiteral("streak counts back from yesterday when today is idle (got (current: %1, "
                                    "longest: %2))")
                         .arg(current)
                         .arg(longest));
         }},
        Check::that("streak through today",
                    [] {
                        // An active today counts itself, and an empty history gives zeros.
                        return AIUsage::streak({false, true, true}) == std::pair(2, 2) &&
                               AIUsage::streak({}) == std::pair(0, 0);
                    }),
        Check::that("token counts",
                    [] {
                        return AIUsage::compact(245900000) == "245.9M" && AIUsage::compact(1600000000) == "1.6B" &&
                               AIUsage::compact(870) == "870";
                    }),
        Check::that("money", [] { return AIUsage::money(95.481) == "$95.48"; }),
        Check::that("today against last week",
                    [] {
                        // 51.62 / 11.9 is 4.338, a rise of 334 percent after rounding. A drop of
                        // about 2 percent gives no value, and neither does a comparison with zero,
                        // which has no percentage.
                        return AIUsage::change(51.62, 11.9) == 334 && !AIUsage::change(10, 10.2) &&
                               !AIUsage::change(5, 0) && AIUsage::change(0, 10) == -100;
                    }),
        Check::that("model names",
                    [] {
                        // The short form loses the leading "claude-" and the trailing date. The
                        // display name also gets a capital and a dot between version numbers, and
                        // works without a date.
                        return AIUsage::shortModel("claude-opus-4-5-20251101") == "opus-4-5" &&
                               AIUsage::modelName("claude-opus-5") == "Opus 5" &&
                               AIUsage::modelName("claude-haiku-4-5-20251001") == "Haiku 4.5";
                    }),
        Check::that("30 days ending today",
                    [] {
                        const QDateTime reference = QDateTime::currentDateTime();
                        // The same moment is used for the list and for the comparison, so midnight
                        // passing between two clock reads cannot break the check.
                        const QList<AIUsage::Day> days = AIUsage::lastDays(30, reference);
                        return days.size() == 30 && days.last().date.date() == reference.date();
                    }),
        Check::that("energy from top's second sample",
                    [] {
                        // Two samples of the energy listing; the first one's figures mean nothing.
                        const QString listing = "Processes: 500 total\nPID    POWER\n1      0.0\n\n"
                                                "Processes: 500 total\nPID    POWER\n812    12.5\n77     3.1\n";
                        // PID 1 appears in the first sample alone, so its absence from the map
                        // shows that sample was discarded.
                        return SystemStats::parseTop(listing) == QMap<qint32, double>{{812, 12.5}, {77, 3.1}};
                    }),
        Check::that("stats card units",
                    [] {
                        // The second argument is the size of one GB, binary in the first call and
                        // decimal in the second. Speeds use decimal steps: 2500000 / 1000000 is
                        // 2.5.
                        return StatsHoverCard::gb(13851269529.6, 1073741824) == "12.9 GB" &&
                               StatsHoverCard::gb(104000000000, 1000000000) == "104 GB" &&
                               StatsHoverCard::speed(1200) == "1 KB/s" && StatsHoverCard::speed(2500000) == "2.5 MB/s";
                    }),
    };
}

} // namespace Checks
