// The header's width rule: what is reserved, how many tool buttons stay in the row.
#include "island/HeaderBudget.h"

#include <gtest/gtest.h>

namespace {

// The base case that the table varies: its reserve is 596 whatever the width, so a row that
// changes only the width changes only the fit.
HeaderBudget defaults(double width) {
    HeaderBudget b;
    b.width = width;
    b.stripItems = 13;
    b.battery = true;
    b.privacy = true;
    b.candidates = 8;
    return b;
}

} // namespace

TEST(HeaderBudget, ReservedAndFitTable) {
    struct Case {
        const char* name;
        HeaderBudget budget;
        double reserved;
        int fit;
    };
    // Leaves 1000 − 794 = 206, and 206 / 30 = 6.87 truncates to 6.
    HeaderBudget beside = defaults(1000);
    beside.besideNotch = true;
    beside.notchWidth = 190;
    // Leaves 500 − 480 = 20, less than one 30 px button, so none fits.
    HeaderBudget bare = defaults(500);
    bare.battery = false;
    bare.privacy = false;
    // The width alone would allow (2000 − 596) / 30 = 46 buttons; the 3 candidates are the limit.
    HeaderBudget few = defaults(2000);
    few.candidates = 3;
    const Case cases[] = {
        // 8 + (13 × 28 + 10) + 4 + 0 + (8 + 78) + 4 + 90 + 30 = 596; (780 − 596) / 30 = 6.13.
        {"the worked example", defaults(780), 596, 6},
        {"exactly one button more", defaults(596 + 7 * 30), 596, 7},
        {"just short of the next", defaults(596 + 7 * 30 - 0.01), 596, 6},
        {"less than the reserve by under one button truncates to 0", defaults(596 - 29), 596, 0},
        {"far too narrow", defaults(100), 596, 0},
        {"no width at all", defaults(0), 596, 0},
        // s = 4: 4 + 374 + 4 + (190 + 16) + (4 + 78) + 4 + 90 + 30 = 794.
        {"beside the notch", beside, 794, 6},
        // 8 + 374 + 4 + 4 + 90 = 480; pin and lock stay reserved.
        {"no battery, no privacy", bare, 480, 0},
        {"never more than the candidates", few, 596, 3},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.budget.reserved(), c.reserved) << c.name;
        EXPECT_EQ(c.budget.fit(), c.fit) << c.name;
    }
}

// Converting a NaN or an infinite double to int is undefined in C++, so fit() must bound the value
// before it converts. Positive infinity ends at the 8 candidates.
TEST(HeaderBudget, NonsenseWidthsFitNothing) {
    for (double w : {-1e9, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(defaults(w).fit(), 0) << w;
    EXPECT_EQ(defaults(std::numeric_limits<double>::infinity()).fit(), 8);
}
