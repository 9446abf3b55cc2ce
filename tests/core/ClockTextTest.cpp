/*
 * Checks the text shown for a number of seconds, first ordinary values, then negative and
 * non-finite ones.
 */
#include "core/ClockText.h"

#include <gtest/gtest.h>
#include <limits>

TEST(ClockText, Table) {
    // Fractions round up before the split into fields: 3.2 reads 0:04, and 3599.5 becomes 3600, so
    // 1:00:00.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},         {0.01, "0:01"},       {3.2, "0:04"},         {59.1, "1:00"},    {61, "1:01"},
        {599, "9:59"},       {3599, "59:59"},      {3599.5, "1:00:00"},   {3600, "1:00:00"}, {3661, "1:01:01"},
        {36000, "10:00:00"}, {359999, "99:59:59"}, {360000, "100:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
}

TEST(ClockText, NonsenseInputReadsZeroOrStaysDefined) {
    EXPECT_EQ(clockText(-5), "0:00");
    EXPECT_EQ(clockText(-0.5), "0:00");
    EXPECT_EQ(clockText(std::numeric_limits<double>::quiet_NaN()), "0:00");
    // Infinity has no fixed text; it must just give some.
    EXPECT_FALSE(clockText(std::numeric_limits<double>::infinity()).isEmpty());
}
