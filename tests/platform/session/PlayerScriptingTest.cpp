#include "platform/session/PlayerScripting.h"

#include "media_helper/MediaPeers.h"
#include "support/PrivateBus.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using MediaPeers::FakePlayer;
using Player = PlayerScripting::Player;

namespace {

// Runs fn on the script queue and waits for its result on the main thread.
template <class F> auto onQueue(PlayerScripting& scripting, F fn) {
    using R = decltype(fn());
    std::optional<R> out;
    scripting.run(fn, nullptr, [&out](R v) { out = std::move(v); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, 10000));
    return out.value_or(R{});
}

// One line: the player reads a command per line.
const QByteArray kTrack =
    R"({"set": {"PlaybackStatus": "Playing", "Position": 42000000, "Shuffle": true, )"
    R"("LoopStatus": "Track", "Metadata": {"mpris:trackid": "/track/1", "xesam:title": "Paper Boat", )"
    R"("xesam:artist": ["Ann", "Bo"], "xesam:album": "Harbour", "mpris:length": 215500000, )"
    R"("mpris:artUrl": "https://i.example/cover.jpg"}}})";

// A private bus with the fake player owning Spotify's MPRIS name.
class Scripted : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!bus.start(&why)) GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (!player.start(&why)) GTEST_SKIP() << "fake MPRIS player did not start: " << why.toStdString();
        ASSERT_TRUE(player.command(kTrack));
    }
    PrivateBus bus;
    FakePlayer player{QStringLiteral("spotify")};
};

} // namespace

TEST(PlayerScripting, NamesAndIdentifiers) {
    EXPECT_EQ(PlayerScripting::name(Player::Music), "Music");
    EXPECT_EQ(PlayerScripting::bundleID(Player::Music), "com.apple.Music");
    EXPECT_EQ(PlayerScripting::name(Player::Spotify), "Spotify");
    EXPECT_EQ(PlayerScripting::bundleID(Player::Spotify), "com.spotify.client");
    EXPECT_EQ(PlayerScripting::named("Spotify"), Player::Spotify);
    EXPECT_EQ(PlayerScripting::named("Music"), Player::Music);
    EXPECT_FALSE(PlayerScripting::named("Browser"));
    EXPECT_TRUE(PlayerScripting::busName(Player::Music).isEmpty());
}

TEST_F(Scripted, RunningFollowsTheBusName) {
    PlayerScripting scripting; // the player was there first: the first question finds it
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripting.running(Player::Spotify); }, 3000));
    EXPECT_FALSE(scripting.running(Player::Music)); // no Linux counterpart, never running

    int changes = 0;
    QObject::connect(&scripting, &PlayerScripting::runningChanged, [&] { ++changes; });
    ASSERT_TRUE(player.command(R"({"release": true})"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scripting.running(Player::Spotify); }, 3000));
    EXPECT_EQ(changes, 1);

    FakePlayer again(QStringLiteral("spotify"));
    QString why;
    ASSERT_TRUE(again.start(&why)) << why.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scripting.running(Player::Spotify); }, 3000));
}

TEST_F(Scripted, StateReadsTheTrack) {
    PlayerScripting scripting;
    EXPECT_FALSE(scripting.state(Player::Spotify)) << "refused off the script queue";

    const auto s = onQueue(scripting, [&] { return scripting.state(Player::Spotify); });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title, "Paper Boat");
    EXPECT_EQ(s->artist, "Ann, Bo");
    EXPECT_EQ(s->album, "Harbour");
    EXPECT_DOUBLE_EQ(s->duration, 215.5);
    EXPECT_DOUBLE_EQ(s->position, 42);
    EXPECT_TRUE(s->playing);
    EXPECT_TRUE(s->shuffle);
    EXPECT_EQ(s->repeatMode, "true"); // repeat one track still reads as on, never as repeat-one
    EXPECT_EQ(s->artworkUrl, "https://i.example/cover.jpg");

    ASSERT_TRUE(player.command(R"({"set": {"PlaybackStatus": "Paused", "LoopStatus": "None"}})"));
    const auto paused = onQueue(scripting, [&] { return scripting.state(Player::Spotify); });
    ASSERT_TRUE(paused);
    EXPECT_FALSE(paused->playing);
    EXPECT_EQ(paused->repeatMode, "false");

    ASSERT_TRUE(player.command(R"({"set": {"PlaybackStatus": "Stopped"}})"));
    EXPECT_FALSE(onQueue(scripting, [&] { return scripting.state(Player::Spotify); })) << "stopped: nothing playing";
    EXPECT_FALSE(onQueue(scripting, [&] { return scripting.state(Player::Music); }));
}

TEST_F(Scripted, CommandsReachThePlayer) {
    PlayerScripting scripting;
    const auto command = [&](const QString& c) {
        return onQueue(scripting, [&scripting, c] { return scripting.command(Player::Spotify, c); });
    };
    EXPECT_TRUE(command("playpause"));
    EXPECT_TRUE(command("next track"));
    EXPECT_TRUE(command("previous track"));
    EXPECT_TRUE(command("set player position to 42.5"));
    EXPECT_EQ(player.calls(), (QStringList{"PlayPause", "Next", "Previous", "SetPosition /track/1 42500000"}));

    EXPECT_TRUE(command("set shuffling to not shuffling"));
    ASSERT_TRUE(player.waitFor("set Shuffle", 2000));
    EXPECT_TRUE(command("set shuffle enabled to not shuffle enabled"));
    EXPECT_EQ(player.waitFor("set Shuffle", 2000), "set Shuffle true"); // false, then back

    EXPECT_TRUE(onQueue(scripting, [&] { return scripting.toggleRepeat(Player::Spotify); }));
    EXPECT_EQ(player.waitFor("set LoopStatus", 2000), "set LoopStatus None");
    EXPECT_TRUE(onQueue(scripting, [&] { return scripting.toggleRepeat(Player::Spotify); }));
    EXPECT_EQ(player.waitFor("set LoopStatus", 2000), "set LoopStatus Playlist");

    for (const char* refused :
         {"set player position to abc", "set player position to -1", "set player position to nan", "quit", "activate"})
        EXPECT_FALSE(command(QString::fromLatin1(refused))) << refused;
    EXPECT_FALSE(onQueue(scripting, [&] { return scripting.command(Player::Music, "playpause"); }));
    EXPECT_EQ(player.calls().size(), 4);
}

TEST_F(Scripted, AStalledPlayerCostsOneTimeoutPerCall) {
    PlayerScripting::Config config;
    config.callTimeoutMs = 200;
    PlayerScripting scripting(config);
    player.send(R"({"stall_ms": 700})");
    ASSERT_TRUE(player.waitFor("stalling", 2000));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(onQueue(scripting, [&] { return scripting.state(Player::Spotify); }));
    EXPECT_LT(t.elapsed(), 600);
    EXPECT_GE(t.elapsed(), 150);
    // The queue goes on with the next step.
    EXPECT_TRUE(onQueue(scripting, [] { return true; }));
}

TEST(PlayerScripting, OtherApplicationsAreUnavailable) {
    PlayerScripting::Config config;
    config.watchBus = false;
    PlayerScripting scripting(config);
    EXPECT_FALSE(onQueue(scripting, [&] { return scripting.favorited(Player::Music); }));
    EXPECT_FALSE(onQueue(scripting, [&] { return scripting.setFavorited(Player::Music, true); }));
    bool called = false;
    std::optional<QVariantList> result = QVariantList{1};
    scripting.runScript("tell application \"Notes\" to make new note", nullptr, [&](std::optional<QVariantList> r) {
        called = true;
        result = r;
    });
    EXPECT_FALSE(called);
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }, 3000));
    EXPECT_FALSE(result);
}

TEST(PlayerScripting, StepsRunInOrderOnOneThreadAndFinishBeforeTheEnd) {
    std::vector<int> order;
    QThread* thread = nullptr;
    bool sameThread = true;
    {
        PlayerScripting::Config config;
        config.watchBus = false;
        PlayerScripting scripting(config);
        for (int i = 0; i < 50; ++i) {
            scripting.post([&, i] {
                if (!thread) thread = QThread::currentThread();
                sameThread = sameThread && thread == QThread::currentThread();
                order.push_back(i);
            });
        }
    }
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[size_t(i)], i);
    EXPECT_TRUE(sameThread);
    EXPECT_NE(thread, QThread::currentThread());
}
