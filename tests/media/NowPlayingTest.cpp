/*
 * Tests the now-playing model against fakes for everything it talks to: the scripted players, the
 * system stream, the lyrics fetcher, the HUD and the desktop lyrics. Songs reach the model in two
 * ways: poll() reads the stream and may queue a scripting step whose answer comes back later,
 * while apply() and applySystem() hand over a state at once. Time comes from a manual clock, so
 * pauses, delayed polls and timeouts happen when a test advances it. Script commands still run on
 * the real queue, so tests wait for busy() to fall or for the record of sent commands to grow.
 */
#include "media/NowPlaying.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/LoopbackHttpServer.h"
#include "support/OffMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using Player = PlayerScripting::Player;
using TrackState = PlayerScripting::TrackState;

namespace {

// The players, answering from fields the test sets, on the real script queue.
class FakeScripting : public PlayerScripting {
public:
    FakeScripting() : PlayerScripting(Config{1000, false}) {}
    // Takes no lock, since the two flags belong to the main thread. It says only whether a player
    // runs; whether it plays is part of its state.
    bool running(Player p) const override { return p == Player::Music ? music : spotify; }
    // Called from the script queue, hence the lock. The count tells a test how many polls got as
    // far as asking a player.
    std::optional<TrackState> state(Player p) override {
        QMutexLocker lock(&mutex);
        ++stateCalls;
        return p == Player::Music ? musicState : spotifyState;
    }
    // Keeps the script text with the player's name in front, so a test can check both the wording
    // and the order, and reports success.
    bool command(Player p, const QString& c) override {
        QMutexLocker lock(&mutex);
        commands << name(p) + ": " + c;
        return true;
    }
    bool toggleRepeat(Player p) override {
        QMutexLocker lock(&mutex);
        commands << name(p) + ": repeat";
        return true;
    }
    // Answers yes for whichever player is asked, so liked() turning true shows that the query was
    // made and its answer arrived.
    std::optional<bool> favorited(Player) override { return true; }
    bool setFavorited(Player, bool on) override {
        QMutexLocker lock(&mutex);
        commands << QStringLiteral("Music: favorited ") + (on ? "true" : "false");
        return true;
    }
    void setState(Player p, std::optional<TrackState> s) {
        QMutexLocker lock(&mutex);
        (p == Player::Music ? musicState : spotifyState) = std::move(s);
    }
    QStringList sent() {
        QMutexLocker lock(&mutex);
        return commands;
    }
    int polls() {
        QMutexLocker lock(&mutex);
        return stateCalls;
    }

    bool music = false, spotify = false; // main thread only

private:
    QMutex mutex;
    std::optional<TrackState> musicState, spotifyState;
    QStringList commands;
    int stateCalls = 0;
};

// The defaults describe a song 10 s in and playing. Tests that compare tracks vary one argument
// and leave the others equal.
TrackState track(QString title, bool playing = true, QString artist = "Artist", QString album = "Album",
                 double duration = 200) {
    TrackState s;
    s.title = std::move(title);
    s.artist = std::move(artist);
    s.album = std::move(album);
    s.duration = duration;
    s.position = 10;
    s.playing = playing;
    s.repeatMode = "false";
    return s;
}

// An absent bundle identifier is a case of its own: such a stream counts as another application,
// not as one of the two players.
SystemMedia::State stream(QString app, std::optional<QString> bundle, QString title, bool playing = true) {
    SystemMedia::State s;
    s.app = std::move(app);
    s.bundleID = std::move(bundle);
    s.title = std::move(title);
    s.artist = "Streamer";
    s.duration = 300;
    s.elapsed = 20;
    s.playing = playing;
    return s;
}

// Keeps the callback, so a test can answer a request late, out of order or with no lines.
struct LyricsRequest {
    QString title, artist;
    double duration;
    std::function<void(const QList<LyricLine>&)> done;
};

LyricLine line(double time, QString text) {
    LyricLine l;
    l.time = time;
    l.text = std::move(text);
    return l;
}

class NowPlayingModel : public ::testing::Test {
protected:
    // Lyrics are switched on because many tests recognise a track change by the request for lyrics
    // it causes. The settings must be in place before the model is built.
    void SetUp() override {
        registerSettingDefaults();
        Defaults::shared().set("lyrics.enabled", true);
        np = std::make_unique<NowPlaying>(sources());
    }
    // The model points at the fake scripting, and its callbacks capture the fixture, so it goes
    // while both are still there.
    void TearDown() override { np.reset(); }

    // Can be called again for a second model over the same fakes. The counters and records then
    // carry on from the first model, so tests clear them or compare with an earlier value.
    NowPlaying::Sources sources() {
        NowPlaying::Sources s;
        s.scripting = &scripting;
        // Counts the reads, which shows whether a poll went ahead or was turned away because the
        // model was busy.
        s.systemState = [this] {
            ++streamReads;
            return systemState;
        };
        s.systemSend = [this](const QString& c) { systemSent << c; };
        s.fetchLyrics = [this](const QString& t, const QString& a, double d,
                               std::function<void(const QList<LyricLine>&)> done) {
            lyricRequests.push_back({t, a, d, std::move(done)});
        };
        // Flattens a HUD to "icon text seconds", for example "bookmark.fill Bookmarked 1.5", so
        // one string comparison covers all three.
        s.flash = [this](const HUD& hud, double seconds) {
            huds << hud.icon + " " + hud.text.value_or("") + " " + QString::number(seconds);
        };
        s.syncDesktopLyrics = [this] { ++desktopSyncs; };
        return s;
    }

    // A poll, and the scripting step it may have queued, done.
    void poll() {
        np->poll();
        // A failed assertion in a helper leaves only the helper; the calling test goes on and
        // fails at its own checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !np->busy(); }, 5000));
    }
    // Skips the queue and takes effect before it returns. The state counts as described now, so
    // its position is not moved on.
    void applyScripted(Player p, const TrackState& s) { np->apply(p, s, std::nullopt, now()); }

    ScopedManualClock clock;
    FakeScripting scripting;
    std::optional<SystemMedia::State> systemState;
    int streamReads = 0;
    QStringList systemSent;
    std::vector<LyricsRequest> lyricRequests;
    QStringList huds;
    int desktopSyncs = 0;
    std::unique_ptr<NowPlaying> np;
};

} // namespace

// The order under test: another application that is playing comes first, then a running player
// with Music before Spotify, then another application that is paused. A stream that comes from
// Music or Spotify itself is left out, so with no player running nothing is shown.
TEST_F(NowPlayingModel, SourceChoice) {
    enum Stream { None, OtherPlaying, OtherPaused, NoBundlePlaying, FromMusic, FromSpotify };
    struct Case {
        const char* name;
        Stream stream;
        bool music, spotify;
        std::optional<const char*> app; // absent: nothing shown
        bool remote;
    };
    const Case cases[] = {
        {"nothing", None, false, false, std::nullopt, false},
        {"Music", None, true, false, "Music", false},
        {"Spotify", None, false, true, "Spotify", false},
        {"both: Music even while Spotify plays", None, true, true, "Music", false},
        {"a playing browser beats a player", OtherPlaying, false, true, "Chromium", true},
        {"a playing browser, no player", OtherPlaying, false, false, "Chromium", true},
        {"no bundle identifier counts as another application", NoBundlePlaying, true, false, "Browser", true},
        {"a paused browser, no player", OtherPaused, false, false, "Chromium", true},
        {"a paused browser loses to a player", OtherPaused, false, true, "Spotify", false},
        {"the stream of Spotify itself is ignored", FromSpotify, false, true, "Spotify", false},
        {"the stream of Music itself, no player", FromMusic, false, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so that no song or source carries over from the case before.
        np = std::make_unique<NowPlaying>(sources());
        scripting.music = c.music;
        scripting.spotify = c.spotify;
        // Music is paused and Spotify plays in all the cases. When both run, the choice of Music
        // therefore rests on its running and not on its playing.
        scripting.setState(Player::Music, track("Music song", false));
        scripting.setState(Player::Spotify, track("Spotify song", true));
        switch (c.stream) {
        case None: systemState.reset(); break;
        case OtherPlaying: systemState = stream("Chromium", "org.chromium.Chromium", "Video"); break;
        case OtherPaused: systemState = stream("Chromium", "org.chromium.Chromium", "Video", false); break;
        case NoBundlePlaying: systemState = stream("Browser", std::nullopt, "Video"); break;
        case FromMusic: systemState = stream("Music", "com.apple.Music", "Music song"); break;
        case FromSpotify: systemState = stream("Spotify", "com.spotify.client", "Spotify song"); break;
        }
        poll();
        EXPECT_EQ(np->app().has_value(), c.app.has_value());
        if (c.app) { EXPECT_EQ(*np->app(), QString::fromLatin1(*c.app)); }
        EXPECT_EQ(np->remote(), c.remote);
    }
}

TEST_F(NowPlayingModel, ThePlayerTakesOverWhenTheBrowserPausesAndClearsWhenItQuits) {
    scripting.music = true;
    scripting.setState(Player::Music, track("Song"));
    systemState = stream("Chromium", "org.chromium.Chromium", "Video");
    poll();
    EXPECT_EQ(np->app(), "Chromium");
    EXPECT_TRUE(np->remote());

    // Changes what the next poll will read; the model does not learn of it until then.
    systemState->playing = false;
    poll();
    EXPECT_EQ(np->app(), "Music");
    EXPECT_EQ(np->title(), "Song");
    EXPECT_FALSE(np->remote());

    systemState.reset();
    scripting.music = false;
    poll();
    EXPECT_FALSE(np->app());
    EXPECT_TRUE(np->title().isEmpty());

    // A player whose script answers nothing (stopped) clears the model too.
    scripting.spotify = true;
    scripting.setState(Player::Spotify, track("Again"));
    poll();
    EXPECT_EQ(np->title(), "Again");
    scripting.setState(Player::Spotify, std::nullopt);
    poll();
    EXPECT_FALSE(np->app());
}

TEST_F(NowPlayingModel, APollWhileBusyDoesNothing) {
    scripting.spotify = true;
    scripting.setState(Player::Spotify, track("Song"));
    np->poll();
    ASSERT_TRUE(np->busy());
    // Taken after the first poll, which has already read the stream. No events are handled between
    // the three calls, so the first is still busy when the others come, and they must return
    // before reading the stream again.
    const int reads = streamReads;
    np->poll();
    np->poll();
    EXPECT_EQ(streamReads, reads);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !np->busy(); }, 5000));
    EXPECT_EQ(scripting.polls(), 1);
}

TEST_F(NowPlayingModel, ScriptResultsFillTheModel) {
    TrackState s = track("Paper Boat", true, "Bo", "Harbour", 215.5);
    s.position = 42;
    s.shuffle = true;
    s.repeatMode = "true";
    // The state was true two seconds ago and the song plays on, so 42 becomes 44.
    np->apply(Player::Spotify, s, std::nullopt, now().addMSecs(-2000)); // described 2 s ago
    EXPECT_EQ(np->app(), "Spotify");
    EXPECT_EQ(np->artist(), "Bo");
    EXPECT_EQ(np->album(), "Harbour");
    EXPECT_EQ(np->duration(), 215.5);
    EXPECT_DOUBLE_EQ(np->position(), 44); // moved on to now
    EXPECT_TRUE(np->playing());
    EXPECT_TRUE(np->shuffle());
    EXPECT_TRUE(np->repeatOn());
    EXPECT_FALSE(np->repeatOne());
    EXPECT_FALSE(np->pausedSince());

    struct Mode {
        const char* mode;
        bool on, one;
    };
    // Besides "true" and "false", the words "off", "all" and "one" are understood. "one" sets both
    // flags, since repeating one song is also repeating; an empty word counts as off.
    for (const Mode m : {Mode{"off", false, false}, Mode{"all", true, false}, Mode{"one", true, true},
                         Mode{"false", false, false}, Mode{"", false, false}}) {
        s.repeatMode = m.mode;
        applyScripted(Player::Music, s);
        EXPECT_EQ(np->repeatOn(), m.on) << m.mode;
        EXPECT_EQ(np->repeatOne(), m.one) << m.mode;
    }

    s.playing = false;
    np->apply(Player::Spotify, s, std::nullopt, now().addMSecs(-2000));
    EXPECT_DOUBLE_EQ(np->position(), 42); // paused: not moved on
    // The pause starts when the model first hears of it, not at the earlier time the state
    // describes.
    EXPECT_EQ(np->pausedSince(), now());
    clock.clock.advance(5);
    applyScripted(Player::Spotify, s);
    EXPECT_EQ(np->pausedSince(), now().addSecs(-5)); // the first paused poll is kept
}

// The anchor is a position and the moment it was taken, and lyric time is that position plus the
// time since. A player's reports jitter, so a report close to the running clock leaves the anchor
// alone; otherwise the lyrics would jerk with each poll.
TEST_F(NowPlayingModel, TheAnchorKeepsSteadyWithinATenthOrTwo) {
    np->setPosition(10);
    np->setPlaying(true);
    EXPECT_EQ(np->anchor().pos, 10);
    clock.clock.advance(5);
    EXPECT_DOUBLE_EQ(np->lyricTime(now()), 15);

    // The clock stands at 10 + 5 = 15. A report of 15.15 is 0.15 off and keeps the anchor, one of
    // 15.25 is 0.25 off and moves it. position() takes the reported value in both cases.
    np->setPosition(15.15); // agrees with the running clock
    EXPECT_EQ(np->anchor().pos, 10);
    EXPECT_EQ(np->position(), 15.15);
    np->setPosition(15.25); // does not
    EXPECT_EQ(np->anchor().pos, 15.25);
    EXPECT_EQ(np->anchor().at, now());

    clock.clock.advance(2);
    np->setPlaying(false); // stopping keeps the position reached
    // 15.25 plus the two seconds played. From here the time stands still, however far the clock
    // goes.
    EXPECT_DOUBLE_EQ(np->anchor().pos, 17.25);
    clock.clock.advance(10);
    EXPECT_DOUBLE_EQ(np->lyricTime(now()), 17.25);
    // Only 0.05 away, which would have been ignored during play.
    np->setPosition(17.3); // not playing: any position moves the anchor
    EXPECT_EQ(np->anchor().pos, 17.3);

    // Had the anchor kept its old time, a pause would be counted as time played once the song
    // resumes.
    np->setPlaying(true); // starting restarts the anchor's time
    EXPECT_EQ(np->anchor().at, now());
    EXPECT_DOUBLE_EQ(np->anchor().pos, 17.3);

    Defaults::shared().set("lyrics.offset", -0.5);
    // 17.3 plus one second, less the half second of offset: a negative offset holds the lyrics
    // back.
    EXPECT_DOUBLE_EQ(np->lyricTime(now().addSecs(1)), 17.8);
}

TEST_F(NowPlayingModel, LyricClockAndDerivedLines) {
    LyricLine sung = line(10, "First line");
    sung.translation = "Erste Zeile";
    LyricLine later = line(20, "Second line");
    np->setLyricLines({sung, later});
    np->setPosition(11);
    np->setPlaying(true);
    EXPECT_EQ(np->currentLyric(), "First line");
    EXPECT_FALSE(np->currentTranslation()); // translations off
    // The model is not told about the setting; it has to look it up when asked for the
    // translation.
    Defaults::shared().set("lyrics.translations", true);
    EXPECT_EQ(np->currentTranslation(), "Erste Zeile");
    EXPECT_EQ(np->nextLyric(), "Second line");
    const auto at = np->sung(now());
    ASSERT_TRUE(at);
    EXPECT_EQ(at->first.time, 10);
    // At 11 s the line from 10 s has been sung for 1 s of its 1.2, so the fraction is about 0.83.
    EXPECT_NEAR(at->second, 1 / 1.2, 1e-9); // ten characters are held 1.2 s

    // The first line ended at 11.2 and the second starts at 20, so nothing is current but there is
    // still a next line.
    clock.clock.advance(3); // 14 s: interlude
    EXPECT_FALSE(np->currentLyric());
    EXPECT_EQ(np->nextLyric(), "Second line");
    clock.clock.advance(7); // 21 s
    EXPECT_EQ(np->currentLyric(), "Second line");
    EXPECT_FALSE(np->nextLyric());
    EXPECT_FALSE(np->hasBackgroundVocals());
    LyricLine backed = line(30, "Paper");
    backed.background = "boat";
    np->setLyricLines({sung, backed});
    // The line with the background words starts at 30 and the song is at 21: the answer is about
    // the whole song, not the current line.
    EXPECT_TRUE(np->hasBackgroundVocals());
}

// The spy counts changes of the answer, so each step checks both the value and whether the model
// announced it. The first change is the activity appearing with the song, even though that song is
// already paused.
TEST_F(NowPlayingModel, ShowsActivityForThirtySecondsOfPause) {
    QSignalSpy changes(np.get(), &NowPlaying::showsActivityChanged);
    systemState = stream("Chromium", "org.chromium.Chromium", "Video", false);
    poll();
    EXPECT_TRUE(np->showsActivity());
    ASSERT_EQ(changes.size(), 1);
    clock.clock.advance(29.9);
    EXPECT_TRUE(np->showsActivity());
    poll(); // a poll that still sees it paused keeps the first moment
    // 29.9 + 0.1 reaches exactly 30 s, where the activity is already hidden. Had the poll in
    // between restarted the pause, it would still show.
    clock.clock.advance(0.1);
    EXPECT_FALSE(np->showsActivity());
    ASSERT_EQ(changes.size(), 2); // the model says so at the 30 s mark, without a poll
    EXPECT_FALSE(changes.last().first().toBool());

    // The pause is past its 30 s, yet switching the setting off brings the activity back and
    // announces it without a poll.
    Defaults::shared().set("nowPlaying.hideWhenPaused", false);
    EXPECT_TRUE(np->showsActivity());
    EXPECT_EQ(changes.size(), 3);
    Defaults::shared().set("nowPlaying.hideWhenPaused", true);

    systemState->playing = true;
    poll();
    EXPECT_TRUE(np->showsActivity());
    EXPECT_FALSE(np->pausedSince());
    // This setting outranks the song: the activity goes although the player is playing.
    Defaults::shared().set("musicActivity", false);
    EXPECT_FALSE(np->showsActivity());
    Defaults::shared().set("musicActivity", true);

    systemState.reset();
    poll();
    EXPECT_FALSE(np->showsActivity()); // nothing shown
}

// A pause sent from the island counts from the moment it is sent: the activity stays, so the pill
// and peek under the pointer keep their size until the player answers, scripted and remote alike.
TEST_F(NowPlayingModel, APauseSentKeepsTheActivityBeforeThePlayerAnswers) {
    for (const bool remote : {true, false}) {
        SCOPED_TRACE(remote ? "remote player" : "scripted player");
        if (remote) {
            systemState = stream("mpv", "mpv", "Song");
        } else {
            systemState.reset();
            scripting.spotify = true;
            scripting.setState(Player::Spotify, track("Song"));
        }
        poll();
        ASSERT_TRUE(np->playing());
        ASSERT_TRUE(np->showsActivity());
        QSignalSpy changes(np.get(), &NowPlaying::showsActivityChanged);
        // The model changes its own state before an answer arrives. If it cleared playing()
        // without noting when the pause began, the activity would vanish until the next poll.
        np->playPause();
        EXPECT_FALSE(np->playing());
        EXPECT_TRUE(np->showsActivity());
        ASSERT_TRUE(np->pausedSince());
        EXPECT_EQ(*np->pausedSince(), now());
        EXPECT_EQ(changes.size(), 0);
        // Its answer keeps the moment the pause was sent.
        if (remote) systemState->playing = false;
        // The stream is marked paused before the clock moves. A command to a stream is followed by
        // a poll half a second later, and that poll would otherwise read the song as still
        // playing.
        clock.clock.advance(2);
        // The scripted fake still describes its song as playing, so polling it here would undo the
        // pause.
        if (remote) {
            poll();
            ASSERT_TRUE(np->pausedSince());
            EXPECT_EQ(*np->pausedSince(), now().addSecs(-2));
        }
        EXPECT_TRUE(np->showsActivity());
        np->playPause();
        EXPECT_TRUE(np->playing());
        EXPECT_FALSE(np->pausedSince());
        EXPECT_TRUE(np->showsActivity());
        EXPECT_EQ(changes.size(), 0);
        if (remote) systemState->playing = true;
        // Leaves no player and no stream, so the poll empties the model before the next pass.
        scripting.spotify = false;
        systemState.reset();
        poll();
    }
}

// A change is recognised by the request for lyrics it sets off. Title, artist, album and length
// all count, with some slack for the length: 200 against 200.3 is the same track, 200 against 260
// is not.
TEST_F(NowPlayingModel, WhatCountsAsATrackChange) {
    struct Case {
        const char* name;
        TrackState before, after;
        bool changed;
    };
    const Case cases[] = {
        {"same track", track("Intro"), track("Intro"), false},
        {"another artist's Intro", track("Intro", true, "A"), track("Intro", true, "B"), true},
        {"another album", track("Intro", true, "A", "One"), track("Intro", true, "A", "Two"), true},
        {"another length", track("Intro", true, "A", "One", 200), track("Intro", true, "A", "One", 260), true},
        {"a length reported slightly differently", track("Intro", true, "A", "One", 200),
         track("Intro", true, "A", "One", 200.3), false},
        {"another title", track("Intro"), track("Outro"), true},
        {"pausing is no change", track("Intro", true), track("Intro", false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        np = std::make_unique<NowPlaying>(sources());
        applyScripted(Player::Spotify, c.before);
        // The first state is itself a new track and has asked for lyrics, so that request is
        // dropped before counting.
        lyricRequests.clear();
        applyScripted(Player::Spotify, c.after);
        EXPECT_EQ(lyricRequests.size(), c.changed ? 1u : 0u);
    }

    // Another player with the same track is a change; so is every switch to the stream.
    np = std::make_unique<NowPlaying>(sources());
    applyScripted(Player::Spotify, track("Intro"));
    lyricRequests.clear();
    applyScripted(Player::Music, track("Intro"));
    EXPECT_EQ(lyricRequests.size(), 1u);

    // Matches the scripted track in name, title, artist, album and length, so only the change of
    // source is left to count.
    SystemMedia::State same = stream("Music", std::nullopt, "Intro");
    same.artist = "Artist";
    same.album = "Album";
    same.duration = 200;
    lyricRequests.clear();
    np->applySystem(same);
    EXPECT_EQ(lyricRequests.size(), 1u) << "scripting to stream always changes";
    // Once the stream is the source, the same state again changes nothing.
    np->applySystem(same);
    EXPECT_EQ(lyricRequests.size(), 1u);
    // Back from the stream to scripting with the same title and name: no change.
    applyScripted(Player::Music, track("Intro"));
    EXPECT_EQ(lyricRequests.size(), 1u);
}

TEST_F(NowPlayingModel, LyricsOfAnEarlierTrackAreDropped) {
    applyScripted(Player::Spotify, track("Intro", true, "Ann"));
    ASSERT_EQ(lyricRequests.size(), 1u);
    EXPECT_EQ(lyricRequests[0].title, "Intro");
    EXPECT_EQ(lyricRequests[0].artist, "Ann");
    EXPECT_EQ(lyricRequests[0].duration, 200);
    EXPECT_TRUE(np->lyricsLoading());

    // Same title, another artist: the first answer must not land on the second track.
    applyScripted(Player::Spotify, track("Intro", true, "Bo"));
    ASSERT_EQ(lyricRequests.size(), 2u);
    // Answers out of date: the model must tell the two requests apart by more than the title, and
    // must go on loading because the second is still open.
    lyricRequests[0].done({line(1, "Ann's words")});
    EXPECT_TRUE(np->lyrics().isEmpty());
    EXPECT_TRUE(np->lyricsLoading());
    lyricRequests[1].done({line(1, "Bo's words")});
    ASSERT_EQ(np->lyrics().size(), 1);
    EXPECT_EQ(np->lyrics()[0].text, "Bo's words");
    EXPECT_FALSE(np->lyricsLoading());

    // A request outstanding when the model clears stops counting as loading, and its answer is dropped.
    applyScripted(Player::Spotify, track("Next"));
    EXPECT_TRUE(np->lyricsLoading());
    np->clear();
    EXPECT_FALSE(np->lyricsLoading());
    lyricRequests.back().done({line(1, "late")});
    EXPECT_TRUE(np->lyrics().isEmpty());

    // An empty answer leaves no lines and ends the loading.
    applyScripted(Player::Spotify, track("Quiet"));
    lyricRequests.back().done({});
    EXPECT_FALSE(np->lyricsLoading());
}

TEST_F(NowPlayingModel, SwitchingLyricsOn) {
    Defaults::shared().set("lyrics.enabled", false);
    applyScripted(Player::Spotify, track("Song"));
    // With lyrics off the track is taken over without a request; switching them on has to make up
    // for it with the track already shown.
    EXPECT_TRUE(lyricRequests.empty());
    np->setLyrics(true);
    EXPECT_TRUE(Defaults::shared().boolValue("lyrics.enabled"));
    EXPECT_EQ(lyricRequests.size(), 1u);
    EXPECT_EQ(desktopSyncs, 1);
    lyricRequests.back().done({line(1, "words")});
    np->setLyrics(true); // lines are there: nothing asked again
    EXPECT_EQ(lyricRequests.size(), 1u);
    np->setLyrics(false);
    EXPECT_FALSE(Defaults::shared().boolValue("lyrics.enabled"));
    // Three calls, three syncs: the second call changed nothing in the settings but still synced
    // the desktop lyrics.
    EXPECT_EQ(desktopSyncs, 3);
}

TEST_F(NowPlayingModel, TrackInfoHudOnChangeOnlyWhilePlaying) {
    applyScripted(Player::Spotify, track("One")); // "On Hover" by default
    EXPECT_TRUE(huds.isEmpty());
    Defaults::shared().set("nowPlaying.trackInfo", "On Change");
    // A new track, but paused, so no HUD appears. The next one differs only in title and in
    // playing, and gets its HUD for 3 s.
    applyScripted(Player::Spotify, track("Two", false));
    EXPECT_TRUE(huds.isEmpty());
    applyScripted(Player::Spotify, track("Three"));
    EXPECT_EQ(huds, QStringList{"music.note Three — Artist 3"});
}

TEST_F(NowPlayingModel, ScriptedTransport) {
    scripting.spotify = true;
    scripting.setState(Player::Spotify, track("Song"));
    poll();
    ASSERT_EQ(np->app(), "Spotify");
    // A baseline, because the poll above has already asked the player once.
    const int polls = scripting.polls();

    np->send("next track");
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripting.polls() == polls + 1 && !np->busy(); }, 5000))
        << "the model polls once the command has run";
    np->playPause();
    EXPECT_FALSE(np->playing()); // at once, before the player answers
    np->seek(42.5);
    EXPECT_EQ(np->position(), 42.5);
    // A whole number of seconds is still written with a decimal, "42.0", which the expected
    // commands below check.
    np->seek(42);
    np->toggleShuffle();
    np->cycleRepeat();
    np->toggleLike(); // Music only
    // Queued behind those commands, so its answer comes after theirs and the polls they start.
    bool commandsAnswered = false;
    scripting.run([] { return true; }, np.get(), [&](bool) { commandsAnswered = true; });
    // Six, not seven: the like is dropped for Spotify, while both seeks are sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripting.sent().size() == 6; }, 5000));
    EXPECT_EQ(scripting.sent(),
              (QStringList{"Spotify: next track", "Spotify: playpause", "Spotify: set player position to 42.5",
                           "Spotify: set player position to 42.0", "Spotify: set shuffling to not shuffling",
                           "Spotify: repeat"}));
    EXPECT_TRUE(systemSent.isEmpty());
    // The polls after those commands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return commandsAnswered && !np->busy(); }, 5000));

    // Hands over to Music directly. The same title from another player counts as a new track, and
    // that starts the favourite query on the queue, so the answer has to be waited for.
    applyScripted(Player::Music, track("Song"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return np->liked(); }, 5000)) << "the favourite query on a Music track change";
    // Music's command for shuffle is worded differently from Spotify's, so the model must choose
    // the text by player.
    np->toggleShuffle();
    np->toggleLike();
    // Flips at once, like playing(), while the command is still on its way.
    EXPECT_FALSE(np->liked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripting.sent().size() == 8; }, 5000));
    EXPECT_EQ(scripting.sent().mid(6),
              (QStringList{"Music: set shuffle enabled to not shuffle enabled", "Music: favorited false"}));
}

TEST_F(NowPlayingModel, StreamTransport) {
    systemState = stream("Chromium", "org.chromium.Chromium", "Video");
    poll();
    ASSERT_TRUE(np->remote());
    // A stream gives no answer to a command, so the model polls after a delay. The baseline shows
    // that no read happens on sending and one happens when the clock has moved half a second.
    const int reads = streamReads;
    np->send("next track");
    EXPECT_EQ(systemSent, QStringList{"next track"});
    EXPECT_EQ(streamReads, reads);
    clock.clock.advance(0.5);
    EXPECT_EQ(streamReads, reads + 1); // polled half a second later

    np->toggleShuffle(); // the helper drops it; only the flag flips until the next poll
    EXPECT_TRUE(np->shuffle());
    // The stream's state says nothing of shuffle, so reading it sets the flag back.
    poll();
    EXPECT_FALSE(np->shuffle());
    np->cycleRepeat(); // repeat is scripting only
    np->toggleLike();
    EXPECT_EQ(systemSent, (QStringList{"next track", "set shuffle enabled to not shuffle enabled"}));
    EXPECT_TRUE(scripting.sent().isEmpty());
    // The record must stay at two entries, as a value that is not a number is dropped before
    // anything is sent.
    np->seek(qQNaN()); // not a position
    EXPECT_EQ(systemSent.size(), 2);
}

TEST_F(NowPlayingModel, BookmarksAreStoredAsAListNewestFirst) {
    np->bookmark(); // no title: nothing
    EXPECT_TRUE(huds.isEmpty());
    applyScripted(Player::Spotify, track("One, Two", true, "Ann"));
    np->bookmark();
    // The same song again shows its HUD but adds no second entry, hence three HUDs for two
    // bookmarks. The comma in the title shows that entries are kept as a list and not joined and
    // split again.
    np->bookmark();
    applyScripted(Player::Spotify, track("Three", true, "Bo"));
    np->bookmark();
    EXPECT_EQ(np->bookmarks(), (QStringList{"Three — Bo", "One, Two — Ann"}));
    EXPECT_EQ(huds.size(), 3);
    EXPECT_EQ(huds.first(), "bookmark.fill Bookmarked 1.5");
    EXPECT_EQ(Defaults::shared().object("music.bookmarks").toStringList(), np->bookmarks());

    // Written out first, because the second Defaults object reads the file and not this one's
    // memory.
    Defaults::shared().sync();
    Defaults reread(Defaults::standardPath());
    EXPECT_EQ(reread.object("music.bookmarks").toStringList(), (QStringList{"Three — Bo", "One, Two — Ann"}));
    // A new model has to load the stored list when it is built.
    NowPlaying again(sources());
    EXPECT_EQ(again.bookmarks(), np->bookmarks());
}

TEST_F(NowPlayingModel, ArtworkLinksAreFetchedOncePerTrackWithoutHoldingTheQueue) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    img.save(&png, "PNG");
    server.route("/a.png", LoopbackHttpServer::Reply::withStatus(200, png.data(), "image/png"));
    server.route("/hang.png", LoopbackHttpServer::Reply::hanging());

    scripting.spotify = true;
    TrackState s = track("Song");
    s.artworkUrl = server.base() + "/a.png";
    scripting.setState(Player::Spotify, s);
    poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !np->artwork().isNull(); }, 5000));
    EXPECT_EQ(np->artwork().pixelColor(0, 0), QColor(Qt::red));
    // Polls that describe the same song must not fetch again, although the link comes with each of
    // them.
    poll();
    poll();
    EXPECT_EQ(server.requestsFor("/a.png").size(), 1) << "same title and album: not fetched again";

    // The stream takes over and hands back: fetched again.
    systemState = stream("Chromium", "org.chromium.Chromium", "Video");
    poll();
    // The stream brings no picture, and the player's must not stay beside another application's
    // title. Dropping it is also why the player's return needs a second fetch.
    EXPECT_TRUE(np->artwork().isNull());
    systemState.reset();
    poll();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.requestsFor("/a.png").size() == 2 && !np->artwork().isNull(); }, 5000));

    // A hanging artwork server: the poll finishes at once; a later track's artwork is not
    // wiped when the hanging request finally gives up.
    s.album = "Other";
    s.artworkUrl = server.base() + "/hang.png";
    scripting.setState(Player::Spotify, s);
    poll();
    EXPECT_FALSE(np->busy());
    EXPECT_TRUE(np->artwork().isNull());
    // Makes sure the hanging request is really open before the track changes; otherwise its late
    // failure would not be put to the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsFor("/hang.png").isEmpty(); }, 5000));
    // The artwork is keyed by title and album, so the new album is what makes the model follow the
    // new link.
    s.album = "Third";
    s.artworkUrl = server.base() + "/a.png";
    scripting.setState(Player::Spotify, s);
    poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !np->artwork().isNull(); }, 5000));
    // The deadline runs on the manual clock, so stepping one second past it ends the request
    // without real waiting.
    clock.clock.advance(NowPlaying::kArtworkTimeout + 1);
    // The deadline ends the hanging request; its decoding and answer come back through the pool.
    QCoreApplication::processEvents();
    settleWorkers();
    EXPECT_FALSE(np->artwork().isNull());

    // Links that are not http(s) are never fetched.
    const int before = int(server.requests().size());
    s.album = "Fourth";
    s.artworkUrl = "file:///etc/passwd";
    scripting.setState(Player::Spotify, s);
    poll();
    QCoreApplication::processEvents();
    settleWorkers();
    EXPECT_TRUE(np->artwork().isNull());
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(NowPlayingModel, NothingPlayingOpensThePreferredApplication) {
    QTemporaryDir system;
    // Points the system-wide application folders at an empty one, so an installed player cannot be
    // found and the user's own folder alone decides what opens.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(apps);
    QTemporaryDir out;
    const QString marker = out.path() + "/opened";
    QFile entry(apps + "/spotify.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // Starting the entry appends a line to the marker file, so the file's existence proves the
    // launch.
    entry.write("[Desktop Entry]\nType=Application\nExec=/bin/sh -c \"echo >> '" + QFile::encodeName(marker) + "'\"\n");
    // Closing writes the buffered text out, so the look-up finds a complete entry.
    entry.close();

    EXPECT_EQ(NowPlaying::musicAppBundleID("Automatic"), "com.apple.Music");
    EXPECT_EQ(NowPlaying::musicAppBundleID("Music"), "com.apple.Music");
    EXPECT_EQ(NowPlaying::musicAppBundleID("Spotify"), "com.spotify.client");
    EXPECT_EQ(NowPlaying::musicAppBundleID("YouTube Music"), "com.google.Chrome.app.cinhimbnkkaeohfgghhklpknlkffjgod");

    np->playPause(); // "Automatic" means Music, which Linux does not have: nothing opens
    settleWorkers(); // the look-up, and any launch, are done
    EXPECT_FALSE(QFile::exists(marker));
    // With no song shown, play/pause must not pretend that something started.
    EXPECT_FALSE(np->playing());

    Defaults::shared().set("nowPlaying.musicApp", "Spotify");
    // Opening the application is not limited to play/pause: another transport command does the
    // same when nothing is shown. The command itself is then dropped, as the empty records below
    // check.
    np->send("next track");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 3000));
    EXPECT_TRUE(scripting.sent().isEmpty());
    EXPECT_TRUE(systemSent.isEmpty());
    qunsetenv("XDG_DATA_DIRS");
}
