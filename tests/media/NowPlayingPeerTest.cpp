// The now-playing model scripting the fake MPRIS player under Spotify's bus name.
#include "media/NowPlaying.h"

#include "core/NotchModel.h"
#include "media_helper/MediaPeers.h"
#include "settings/SettingsData.h"
#include "support/PrivateBus.h"

#include <QTest>
#include <gtest/gtest.h>

using MediaPeers::FakePlayer;
using Player = PlayerScripting::Player;

TEST(NowPlayingPeer, ScriptsSpotifyOverMpris) {
    registerSettingDefaults();
    PrivateBus bus;
    LUMBRA_REQUIRE_PRIVATE_BUS(bus);
    FakePlayer player(QStringLiteral("spotify"));
    LUMBRA_REQUIRE_PLAYER(player);
    // MPRIS counts time in microseconds and the model in seconds: Position 61000000 is 61,
    // mpris:length 180000000 is 180.
    ASSERT_TRUE(player.command(
        R"({"set": {"PlaybackStatus": "Playing", "Position": 61000000, "Shuffle": false, "LoopStatus": "None", )"
        R"("Metadata": {"mpris:trackid": "/t/9", "xesam:title": "Paper Boat", "xesam:artist": ["Bo"], )"
        R"("xesam:album": "Harbour", "mpris:length": 180000000}}})"));

    PlayerScripting scripting;
    NowPlaying::Sources sources;
    sources.scripting = &scripting;
    // The stream source has no state to give, so the poll must take the song from the scripted
    // player and remote() stays false.
    sources.systemState = [] { return std::optional<SystemMedia::State>(); };
    NowPlaying np(sources);
    // The player must be seen on the bus before the poll, which would otherwise find nothing to
    // show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripting.running(Player::Spotify); }, 3000));

    np.poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !np.busy(); }, 3000));
    EXPECT_EQ(np.app(), "Spotify");
    EXPECT_EQ(np.title(), "Paper Boat");
    EXPECT_EQ(np.artist(), "Bo");
    EXPECT_EQ(np.duration(), 180);
    EXPECT_TRUE(np.playing());
    // This test installs no manual clock and the song is playing, so the position may have moved
    // on a little.
    EXPECT_NEAR(np.position(), 61, 0.5);
    EXPECT_FALSE(np.remote());

    np.playPause();
    ASSERT_TRUE(player.waitFor("call PlayPause", 3000));
    np.seek(42.5);
    // 42.5 s goes out as 42500000 microseconds, together with the mpris:trackid read by the poll.
    ASSERT_TRUE(player.waitFor("call SetPosition /t/9 42500000", 3000));
    np.toggleShuffle();
    EXPECT_EQ(player.waitFor("set Shuffle", 3000), "set Shuffle true");
    np.cycleRepeat();
    EXPECT_EQ(player.waitFor("set LoopStatus", 3000), "set LoopStatus Playlist");
    ASSERT_TRUE(QTest::qWaitFor([&] { return np.shuffle() && np.repeatOn() && !np.busy(); }, 3000))
        << "the polls after the commands read the player's new state";
    EXPECT_FALSE(np.repeatOne());

    // Spotify quits: the next poll finds nothing to show.
    ASSERT_TRUE(player.command(R"({"release": true})"));
    // Without this wait the poll could still count the player as running. With none running the
    // model clears at once, so busy() needs no wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scripting.running(Player::Spotify); }, 3000));
    np.poll();
    EXPECT_FALSE(np.app());
    EXPECT_FALSE(np.playing());
}
