/*
 * Tests call detection from the identifier table up to real recording streams. A list of audio
 * processes is reduced to one match, update() turns successive matches and misses into a call with
 * a start time and a sound, and poll() reads the processes on another thread and changes the same
 * active call. The table tests need no fixture, the state tests use a manual clock and a
 * replaceable process source, and the peer tests record through a PulseAudio session.
 */
#include "media/Calls.h"
#include "platform/audio/Sounds.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "support/PulseSession.h"
#include "support/RecordingApplications.h"
#include "support/RecordingSounds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The defaults describe a process that records and plays nothing, which is what a call needs; a
// case that should fail on the flags passes them explicitly.
AudioProcess recorder(qint64 pid, QString bundleID, bool input = true, bool output = false) {
    AudioProcess p;
    p.pid = pid;
    p.bundleID = std::move(bundleID);
    p.input = input;
    p.output = output;
    return p;
}

class CallsModel : public ::testing::Test {
protected:
    CallsModel() : defaults(QString{}), calls(defaults) {}
    // Dereferences without a check, which holds as long as the table has a row for this
    // identifier.
    Calls::Match zoom() { return *Calls::match("us.zoom.xos"); }
    ScopedManualClock time;
    Defaults defaults;
    Calls calls;
    RecordingSounds sounds;
    // A reference, so it shows the sounds recorded so far; it must stay below the member it is
    // bound to.
    const QStringList& played = sounds.played;
};

} // namespace

TEST(CallsTable, BundleIdentifiersMatchTheFirstRowByPrefix) {
    struct Case {
        QString bundleID;
        QString name; // empty: no match
        QString appID;
    };
    // The identifier must begin with a row's prefix, not the reverse: the Slack helper matches,
    // while "us.zoo" is too short. Case counts, and the application's own identifier can differ
    // from that of the recording process, as with FaceTime.
    const Case cases[] = {
        {"us.zoom.xos", "Zoom", "us.zoom.xos"},
        {"com.apple.avconferenced", "FaceTime", "com.apple.FaceTime"},
        {"com.tinyspeck.slackmacgap.helper", "Slack", "com.tinyspeck.slackmacgap"},
        {"com.microsoft.teams2", "Teams", "com.microsoft.teams2"},
        {"Cisco-Systems.Spark", "Webex", "Cisco-Systems.Spark"},
        {"com.cisco.webexmeetingsapp", "Webex", "com.cisco.webexmeetingsapp"},
        {"com.google.Chrome.helper", "Chrome", "com.google.Chrome"},
        {"com.apple.Music", "", ""},
        {"US.ZOOM.XOS", "", ""},
        {"us.zoo", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto m = Calls::match(c.bundleID);
        // A missing match becomes a null QString, which equals the empty name in the table, so
        // hits and misses share one comparison.
        EXPECT_EQ(m ? m->name : QString(), c.name) << c.bundleID.toStdString();
        EXPECT_EQ(m ? m->appID : QString(), c.appID) << c.bundleID.toStdString();
    }
}

TEST(CallsTable, DetectionTakesTheFirstOtherRecordingProcess) {
    const qint64 own = 42;
    struct Case {
        const char* what;
        QList<AudioProcess> list;
        QString name; // empty: none
    };
    // The own process is passed over even when its identifier is in the table, and so is one that
    // only plays. In the last case 42 is skipped, then Skype at 8 wins over Zoom at 9 by its place
    // in the list.
    const Case cases[] = {
        {"ourselves", {recorder(own, "us.zoom.xos")}, ""},
        {"only playing", {recorder(7, "us.zoom.xos", false, true)}, ""},
        {"unknown identity", {recorder(7, ""), recorder(8, "org.example.app")}, ""},
        {"first of two",
         {recorder(own, "com.hnc.Discord"), recorder(8, "com.skype.skype"), recorder(9, "us.zoom.xos")},
         "Skype"},
    };
    for (const Case& c : cases) {
        const auto m = Calls::detect(c.list, own);
        EXPECT_EQ(m ? m->name : QString(), c.name) << c.what;
    }
}

TEST_F(CallsModel, ACallStartsOnceAndEndsOnTheThirdMissInARow) {
    // Without a chosen sound the counts of played sounds below would stay at zero.
    defaults.set("sound.calls", "Glass");
    const QDateTime start = now();
    calls.update(zoom());
    ASSERT_TRUE(calls.active());
    EXPECT_EQ(calls.active()->name, "Zoom");
    EXPECT_EQ(calls.active()->appID, "us.zoom.xos");
    EXPECT_EQ(calls.active()->since, start);
    EXPECT_EQ(played.size(), 1);
    // Two misses and a match again: the same call, its start time kept, no second sound.
    time.clock.advance(2);
    // The clock has moved by two seconds, so a call that was wrongly restarted would show a
    // different start time.
    calls.update(std::nullopt);
    calls.update(std::nullopt);
    EXPECT_EQ(calls.misses(), 2);
    calls.update(zoom());
    EXPECT_EQ(calls.misses(), 0);
    EXPECT_EQ(calls.active()->since, start);
    EXPECT_EQ(played.size(), 1);
    // The match has reset the count, so these two misses bring it to 2 again and only the next
    // one, the third, ends the call. Had the count gone on from 2, the call would already be gone.
    calls.update(std::nullopt);
    calls.update(std::nullopt);
    EXPECT_TRUE(calls.active());
    calls.update(std::nullopt);
    EXPECT_FALSE(calls.active());
    // Ending the call does not clear the count.
    EXPECT_EQ(calls.misses(), 3);
    // Another application is a new call.
    time.clock.advance(5);
    calls.update(*Calls::match("com.hnc.Discord"));
    EXPECT_EQ(calls.active()->name, "Discord");
    EXPECT_EQ(calls.active()->since, now());
    EXPECT_EQ(played.size(), 2);
}

TEST_F(CallsModel, ASwitchToAnotherApplicationRestartsTheCallAndItsSound) {
    defaults.set("sound.calls", "Glass");
    calls.update(zoom());
    time.clock.advance(30);
    // No miss lies between the two matches: another application replaces the call at once, with
    // the start time 30 seconds later.
    calls.update(*Calls::match("com.microsoft.teams2"));
    EXPECT_EQ(calls.active()->name, "Teams");
    EXPECT_EQ(calls.active()->since, now());
    EXPECT_EQ(played.size(), 2);
}

TEST_F(CallsModel, WithoutACallSoundANewCallIsSilent) {
    // The first call comes with the setting untouched, the second with "None"; the second is a
    // switch, which would play a sound if one were chosen.
    calls.update(zoom());
    defaults.set("sound.calls", "None");
    calls.update(*Calls::match("com.hnc.Discord"));
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(CallsModel, PollRunsOffTheMainThreadOnceAtATimeAndStopsWhenSwitchedOff) {
    defaults.set("calls.meetings", true);
    // Atomic because the process source writes them on the other thread while the test reads them
    // here.
    std::atomic<int> reads{0};
    std::atomic<bool> onMain{false};
    QThread* main = QThread::currentThread();
    // Captures locals by reference, so the pass must have ended before the test returns; the wait
    // for busy() below sees to that.
    calls.processes = [&] {
        ++reads;
        onMain = QThread::currentThread() == main;
        // The first entry carries this process's own pid and must be skipped, which leaves Zoom.
        return QList<AudioProcess>{recorder(::getpid(), "com.hnc.Discord"), recorder(99, "us.zoom.xos")};
    };
    calls.poll();
    EXPECT_TRUE(calls.busy());
    calls.poll(); // skipped: the first pass still runs
    ASSERT_TRUE(waitUntil([&] { return !calls.busy(); }));
    // A single read shows that the second poll() was dropped, not queued.
    EXPECT_EQ(reads.load(), 1);
    EXPECT_FALSE(onMain.load());
    ASSERT_TRUE(calls.active());
    EXPECT_EQ(calls.active()->name, "Zoom");
    defaults.set("calls.meetings", false);
    // Switched off, one poll() ends the call directly instead of needing three misses, and leaves
    // no pass running.
    calls.poll();
    EXPECT_FALSE(calls.active());
    EXPECT_FALSE(calls.busy());
}

TEST_F(CallsModel, IconsComeFromDesktopEntriesAndShowNeedsTheActivator) {
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(apps);
    const QString png = QDir::homePath() + "/slack.png";
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(png));
    QFile entry(apps + "/slack.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Slack\nExec=slack %U\nIcon=" + png.toUtf8() + "\n");
    // Closing writes out the buffered entry, so that the lookup below can read it from disk.
    entry.close();
    defaults.set("calls.meetings", true);
    calls.processes = [] { return QList<AudioProcess>{recorder(77, "com.tinyspeck.slackmacgap")}; };
    calls.poll();
    // The match arrives from the other thread, so the call appears only some time after poll()
    // returns.
    ASSERT_TRUE(waitUntil([&] { return calls.active().has_value(); }));
    EXPECT_FALSE(Calls::icon("com.tinyspeck.slackmacgap").isNull());
    EXPECT_TRUE(Calls::icon("us.zoom.xos").isNull()) << "no entry, no icon";

    calls.showApp(); // nothing to bring forward with: nothing happens
    RecordingApplications applications;
    calls.showApp();
    const QString shown = applications.opened.value(0);
    EXPECT_EQ(shown, "com.tinyspeck.slackmacgap");
}

namespace {

class PeerCalls : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        // Calls keeps its default process source here, so the shared instance is started, and the
        // wait makes sure its snapshot has a connection behind it.
        PulseAudio::shared().start();
        ASSERT_TRUE(waitUntil([] { return PulseAudio::shared().snapshot().connected; }));
        defaults.set("calls.meetings", true);
    }
    // One poll, waited for.
    void poll() {
        // The wait makes each call one complete pass. Without it a second poll() could be skipped
        // while the first still runs, and misses would go uncounted. A failed assertion leaves
        // only this helper, not the test.
        calls.poll();
        ASSERT_TRUE(waitUntil([&] { return !calls.busy(); }));
    }
    // The snapshot follows the server with a delay; polling before the expected number of streams
    // is there would judge an old state.
    bool recordingCount(int n) {
        return waitUntil([&] { return PulseAudio::shared().snapshot().recording.size() == n; });
    }
    PulseSession session;
    Defaults defaults{QString{}};
    Calls calls{defaults};
};

} // namespace

TEST_F(PeerCalls, ARecordingCallApplicationIsACallUntilItsStreamEnds) {
    auto zoom = session.recordAs("mic", {"application.process.binary=zoom"});
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(recordingCount(1));
    poll();
    ASSERT_TRUE(calls.active());
    EXPECT_EQ(calls.active()->name, "Zoom");
    EXPECT_EQ(calls.active()->appID, "us.zoom.xos");
    zoom->kill();
    zoom->waitForFinished();
    ASSERT_TRUE(recordingCount(0));
    // With the stream gone each pass is one miss: these two leave the count at 2, and the third
    // below ends the call.
    poll();
    poll();
    EXPECT_TRUE(calls.active()) << "two misses keep the call";
    poll();
    EXPECT_FALSE(calls.active());
}

TEST_F(PeerCalls, RecordingWhatTheComputerPlaysOrAnUnknownApplicationIsNoCall) {
    // Records the monitor of an output, that is, what is being played. The binary is the one that
    // counts as a call on "mic", so only the source makes the difference.
    auto share = session.recordAs("one.monitor", {"application.process.binary=zoom"});
    auto other = session.recordAs("mic", {"application.process.binary=arecord-like"});
    ASSERT_TRUE(share && other);
    // Both streams must be listed first, or the absence of a call would prove nothing.
    ASSERT_TRUE(recordingCount(2));
    poll();
    EXPECT_FALSE(calls.active());
}
