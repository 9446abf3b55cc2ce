/*
 * Checks the path of a single request: environment variables become an optional seek target and
 * command number, a command maps to an MPRIS method name, and a seek target becomes a plan that
 * fits the player's properties.
 */
#include "media_helper/SendRequest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace zorbel;

TEST(SendRequest, VariablesReadLikeAtofAndAtoi) {
    EXPECT_EQ(readDouble("  +7.25s"), 7.25);
    EXPECT_EQ(readDouble("-3"), -3.0);
    EXPECT_EQ(readDouble("abc"), 0.0);
    EXPECT_EQ(readDouble(""), 0.0);
    EXPECT_EQ(readInt("4"), 4);
    EXPECT_EQ(readInt(" 5 "), 5);
    EXPECT_EQ(readInt("2.9"), 2);
    EXPECT_EQ(readInt("x"), 0);
    // Clamped to the largest int; atoi() itself has no defined result for a number out of range.
    EXPECT_EQ(readInt("99999999999"), INT_MAX);

    // A null pointer is an unset variable and leaves the field empty, which keeps it apart from a
    // variable that reads as 0.
    const auto none = SendRequest::fromEnvironment(nullptr, nullptr);
    EXPECT_FALSE(none.seekSeconds);
    EXPECT_FALSE(none.command);
    const auto both = SendRequest::fromEnvironment("42.5", "4");
    EXPECT_EQ(both.seekSeconds, 42.5);
    EXPECT_EQ(both.command, 4);
}

TEST(SendRequest, Commands) {
    EXPECT_STREQ(mprisMethodFor(2), "PlayPause");
    EXPECT_STREQ(mprisMethodFor(4), "Next");
    EXPECT_STREQ(mprisMethodFor(5), "Previous");
    // A null result means that the number has no method.
    for (int n : {0, 1, 3, 6, -2}) EXPECT_EQ(mprisMethodFor(n), nullptr) << n;
}

TEST(SendRequest, SeekUsesTheTrackWhenItCanElseTheDistance) {
    using K = SeekPlan::Kind;
    struct Case {
        bool canSeek;
        std::optional<std::string> track;
        std::optional<double> positionMicros;
        double target;
        K kind;
        int64_t micros;
    };
    // Targets are in seconds, plans in microseconds. With a track and canSeek the plan is
    // absolute: 42.5 gives 42500000. Otherwise it is the distance from the current position:
    // 42500000 - 10000000 = 32500000, or -7500000 from 50 seconds. The NoTrack path counts as
    // having no track. Without a position there is no distance to work out, so nothing is planned.
    // A negative target becomes 0, and NaN or infinity plans nothing.
    const Case cases[] = {
        {true, "/track/1", 10e6, 42.5, K::SetPosition, 42500000},
        {false, "/track/1", 10e6, 42.5, K::Seek, 32500000},
        {true, std::nullopt, 50e6, 42.5, K::Seek, -7500000},
        {true, "/org/mpris/MediaPlayer2/TrackList/NoTrack", 0, 1, K::Seek, 1000000},
        {false, std::nullopt, std::nullopt, 42.5, K::None, 0},
        {true, "/track/1", 0, -5, K::SetPosition, 0},
        {true, "/track/1", 0, std::nan(""), K::None, 0},
        {true, "/track/1", 0, INFINITY, K::None, 0},
    };
    for (const auto& c : cases) {
        PlayerProperties p;
        p.canSeek = c.canSeek;
        p.trackId = c.track;
        p.positionMicros = c.positionMicros;
        const SeekPlan plan = planSeek(c.target, p);
        EXPECT_EQ(plan.kind, c.kind) << c.target;
        EXPECT_EQ(plan.micros, c.micros) << c.target;
        if (c.kind == K::SetPosition) { EXPECT_EQ(plan.trackId, *c.track); }
    }
}
