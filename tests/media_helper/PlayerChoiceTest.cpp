/*
 * Checks how one player is picked from several: by playback status first, then by the numbers in
 * the unique bus name.
 */
#include "media_helper/PlayerChoice.h"

#include <gtest/gtest.h>

using namespace zorbel;

TEST(PlayerChoice, PlayingBeforePausedBeforeTheRestTiesToTheNewest) {
    constexpr auto P = PlaybackStatus::Playing, Z = PlaybackStatus::Paused, O = PlaybackStatus::Other;
    struct Case {
        std::vector<PlayerCandidate> players;
        std::optional<size_t> expected;
    };
    // The expected value is an index into the list, empty for an empty list. As text ":1.10" sorts
    // before ":1.9", yet it is the newer connection and wins from either place. The first number
    // outweighs the second, so ":2.1" beats ":1.99", and a name that isn't numeric loses.
    const Case cases[] = {
        {{}, std::nullopt},
        {{{":1.5", O}}, 0},
        {{{":1.5", Z}, {":1.9", P}}, 1},
        {{{":1.9", P}, {":1.5", Z}}, 0},
        {{{":1.9", O}, {":1.5", Z}}, 1},
        {{{":1.5", P}, {":1.9", O}, {":1.7", Z}}, 0},
        // Ties go to the connection that came last, counted as numbers, not as text.
        {{{":1.9", Z}, {":1.10", Z}}, 1},
        {{{":1.10", P}, {":1.9", P}}, 0},
        {{{":2.1", Z}, {":1.99", Z}}, 0},
        {{{"odd", Z}, {":1.2", Z}}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(choosePlayer(c.players), c.expected) << c.players.size();
}

TEST(PlayerChoice, StatusNames) {
    EXPECT_EQ(playbackStatusFrom("Playing"), PlaybackStatus::Playing);
    EXPECT_EQ(playbackStatusFrom("Paused"), PlaybackStatus::Paused);
    EXPECT_EQ(playbackStatusFrom("Stopped"), PlaybackStatus::Other);
    // The match is case-sensitive.
    EXPECT_EQ(playbackStatusFrom("playing"), PlaybackStatus::Other);
}
