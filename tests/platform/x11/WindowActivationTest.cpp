#include "platform/x11/WindowActivation.h"

#include <gtest/gtest.h>

// The latest press wins, on a server clock that wraps after 2^32 milliseconds; CurrentTime (0) is
// never a press.
TEST(WindowActivationTest, KeepsTheLatestPressAcrossTheClocksWrap) {
    struct Step {
        uint32_t noted, latest;
    };
    const Step steps[] = {
        {0, 0},              // nothing yet, and 0 is no time
        {1000, 1000},        // the first press
        {500, 1000},         // an older one is ignored
        {1001, 1001},        // a later one replaces it
        {0xFFFFFF00u, 1001}, // far "behind" on the wrapping clock: older
        {0x7FFFFFFFu, 0x7FFFFFFFu},
        {0xFFFFFFF0u, 0xFFFFFFF0u},
        {5, 5}, // just past the wrap: later
        {0, 5},
    };
    for (const Step& s : steps) {
        WindowActivation::noteUserTime(s.noted);
        EXPECT_EQ(WindowActivation::userTime(), s.latest) << s.noted;
    }
    EXPECT_TRUE(WindowActivation::later(5, 0xFFFFFFF0u));
    EXPECT_FALSE(WindowActivation::later(0xFFFFFFF0u, 5));
    EXPECT_FALSE(WindowActivation::later(7, 7));
}
