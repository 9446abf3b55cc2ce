// The tap of a key alone, as a table of key sequences with their times.
#include "core/KeyTap.h"

#include <gtest/gtest.h>

namespace {
constexpr quint32 kFn = 0x100811D0, kCtrlR = 0xffe4, kA = 'a', kShift = 0xffe1;
// One key event; ms is the server's 32-bit clock, which starts again from 0 after its highest
// value.
struct Key {
    quint32 keysym;
    bool down;
    quint32 ms;
};
} // namespace

// A tap is reported on release, and only if less than 400 ms have passed since the first press. In
// the auto-repeat row the release comes 450 ms after that press; counted from the last repeat it
// would be only 60 ms and pass wrongly. In the wrap row, unsigned subtraction gives 0x40 -
// 0xFFFFFF00 = 0x140, or 320 ms, still a tap.
TEST(KeyTap, OnlyAQuickPressAndReleaseOfTheKeyAloneIsATap) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int taps;
    } cases[] = {
        {"a 0.3 s tap", {{kFn, true, 1000}, {kFn, false, 1300}}, 1},
        {"just under the limit", {{kFn, true, 1000}, {kFn, false, 1399}}, 1},
        {"held to the limit", {{kFn, true, 1000}, {kFn, false, 1400}}, 0},
        {"a 0.5 s hold", {{kFn, true, 1000}, {kFn, false, 1500}}, 0},
        {"a key in between", {{kFn, true, 1000}, {kA, true, 1100}, {kA, false, 1150}, {kFn, false, 1200}}, 0},
        {"pressed while another key is down", {{kShift, true, 900}, {kFn, true, 1000}, {kFn, false, 1100}}, 0},
        {"another key let go in between",
         {{kShift, true, 900}, {kFn, true, 1000}, {kShift, false, 1050}, {kFn, false, 1100}},
         0},
        {"auto-repeats do not restart the time",
         {{kFn, true, 1000}, {kFn, true, 1200}, {kFn, true, 1390}, {kFn, false, 1450}},
         0},
        {"a key that is not chosen", {{kA, true, 1000}, {kA, false, 1100}}, 0},
        {"two taps", {{kFn, true, 1000}, {kFn, false, 1100}, {kFn, true, 1500}, {kFn, false, 1600}}, 2},
        {"a tap after a chord ended",
         {{kFn, true, 1000},
          {kA, true, 1010},
          {kA, false, 1020},
          {kFn, false, 1030},
          {kFn, true, 2000},
          {kFn, false, 2100}},
         1},
        {"across the server clock's wrap", {{kFn, true, 0xFFFFFF00u}, {kFn, false, 0x40}}, 1},
        {"the other of two keys", {{kCtrlR, true, 1000}, {kCtrlR, false, 1100}}, 1},
    };
    for (const Case& c : cases) {
        // A new tracker for each row, so keys left down by one sequence cannot spoil the next.
        KeyTap tap({kFn, kCtrlR});
        int taps = 0;
        // key() returns true for the event that completes a tap, so the sum counts the taps.
        for (const Key& k : c.keys) taps += tap.key(k.keysym, k.down, k.ms);
        EXPECT_EQ(taps, c.taps) << c.name;
    }
}

TEST(KeyTap, NewKeysForgetATapUnderWay) {
    KeyTap tap({kFn});
    tap.key(kFn, true, 1000);
    // The key stays in the new set, yet its release 100 ms after the press is no tap, because
    // setKeys() drops the press seen before.
    tap.setKeys({kFn, kCtrlR});
    EXPECT_FALSE(tap.key(kFn, false, 1100));
    EXPECT_FALSE(tap.key(kCtrlR, true, 1200));
    EXPECT_TRUE(tap.key(kCtrlR, false, 1300));
}
