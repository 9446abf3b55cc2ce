/*
 * Replays name owner changes on the bus and checks which connections count as players; update()
 * tells whether the name was a player's.
 */
#include "media_helper/PlayerNames.h"

#include <gtest/gtest.h>

using zorbel::PlayerNames;

TEST(PlayerNames, OnlyOwnersOfPlayerNamesCount) {
    PlayerNames names;
    EXPECT_FALSE(names.update("org.freedesktop.Notifications", ":1.3"));
    // The prefix counts only with its dot and a suffix after it.
    EXPECT_FALSE(names.update("org.mpris.MediaPlayer2", ":1.3"));
    EXPECT_FALSE(names.update("org.mpris.MediaPlayer2Foo", ":1.3"));
    EXPECT_TRUE(names.update("org.mpris.MediaPlayer2.vlc", ":1.4"));
    EXPECT_TRUE(names.update("org.mpris.MediaPlayer2.vlc.instance7", ":1.4"));
    EXPECT_TRUE(names.update("org.mpris.MediaPlayer2.spotify", ":1.8"));
    EXPECT_FALSE(names.isOwner(":1.3"));
    EXPECT_FALSE(names.isOwner(""));
    // The owners aren't listed in order of arrival: ":1.4" came first but stands second.
    EXPECT_TRUE(names.isOwner(":1.4"));
    // One connection with two names is one player.
    EXPECT_EQ(names.owners(), (std::vector<std::string>{":1.8", ":1.4"}));

    // A name changing hands: the old owner is no longer a player.
    names.update("org.mpris.MediaPlayer2.spotify", ":1.12");
    EXPECT_FALSE(names.isOwner(":1.8"));
    // An empty owner means the name was given up. ":1.4" stays a player until its second name goes
    // too.
    names.update("org.mpris.MediaPlayer2.vlc", "");
    EXPECT_TRUE(names.isOwner(":1.4"));
    names.update("org.mpris.MediaPlayer2.vlc.instance7", "");
    EXPECT_FALSE(names.isOwner(":1.4"));
    EXPECT_EQ(names.owners(), (std::vector<std::string>{":1.12"}));
}
