/*
 * Builds streams and snapshots by hand, without a sound server, and checks how they turn into
 * applications. One test passes single streams to AudioProcesses::identify and compares the
 * identifier that comes out. The other passes a whole PulseSnapshot to AudioProcesses::of and
 * checks the grouping, the order and the input and output flags. Entries are read by position, so
 * the order of the list is part of what is tested.
 */
#include "platform/audio/AudioProcesses.h"
#include "platform/apps/AppIdentity.h"
#include "platform/audio/LimiterSink.h"

#include <gtest/gtest.h>

namespace {

// Serves recording and playback alike: device is matched with the index of a source for the one
// and of a sink for the other. A pid of 0 means the process is not known.
PulseStream stream(quint32 index, quint32 device, qint64 pid, QString binary, bool corked = false) {
    PulseStream s;
    s.index = index;
    s.device = device;
    s.pid = pid;
    s.binary = std::move(binary);
    s.corked = corked;
    return s;
}

// Source 0 is a monitor and source 1 a real microphone. The device numbers of the recording
// streams below rely on these two.
PulseSnapshot withSources() {
    PulseSnapshot s;
    s.connected = true;
    PulseDevice mic;
    mic.index = 1;
    mic.name = "mic";
    PulseDevice monitor;
    monitor.index = 0;
    monitor.name = "one.monitor";
    monitor.isMonitor = true;
    s.sources = {monitor, mic};
    return s;
}

} // namespace

TEST(AudioProcesses, LinuxNamesMapToTheApplicationIdentifiers) {
    struct Case {
        PulseStream s;
        QString id;
    };
    // Lets each row set only the fields it is about; the others keep their defaults, so a row also
    // shows that those fields may be empty.
    const auto with = [](auto set) {
        PulseStream s;
        set(s);
        return s;
    };
    const Case cases[] = {
        {with([](PulseStream& s) { s.binary = "zoom"; }), "us.zoom.xos"},
        {with([](PulseStream& s) {
             s.appName = "ZOOM VoiceEngine";
             s.binary = "zoom.real";
         }),
         "us.zoom.xos"},
        {with([](PulseStream& s) {
             s.flatpakID = "us.zoom.Zoom";
             s.binary = "bwrap";
         }),
         "us.zoom.xos"},
        {with([](PulseStream& s) { s.appID = "google-chrome.desktop"; }), "com.google.Chrome"},
        {with([](PulseStream& s) {
             s.appName = "Google Chrome";
             s.binary = "chrome";
         }),
         "com.google.Chrome"},
        {with([](PulseStream& s) { s.flatpakID = "com.slack.Slack"; }), "com.tinyspeck.slackmacgap"},
        {with([](PulseStream& s) { s.binary = "firefox-esr"; }), "org.mozilla.firefox"},
        {with([](PulseStream& s) {
             s.iconName = "microsoft-edge";
             s.binary = "msedge";
         }),
         "com.microsoft.edgemac"},
        // Unknown names pass through as they are, the most specific first.
        {with([](PulseStream& s) {
             s.flatpakID = "org.example.Talk";
             s.binary = "talk";
         }),
         "org.example.Talk"},
        {with([](PulseStream& s) {
             s.binary = "mpv";
             s.appName = "mpv Media Player";
         }),
         "mpv"},
        {PulseStream{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioProcesses::identify(c.s), c.id) << c.id.toStdString();
    EXPECT_EQ(AppIdentity::bundleID("Discord.desktop"), "com.hnc.Discord");
    EXPECT_FALSE(AppIdentity::bundleID("chromium").has_value()) << "Chromium is not Chrome";
}

TEST(AudioProcesses, StreamsGroupByProcessAndOnlyLiveRealRecordingCountsAsInput) {
    PulseSnapshot s = withSources();
    s.recording = {
        stream(7, 0, 300, "zoom"),          // records the monitor: screen-share audio, not a microphone
        stream(8, 1, 200, "firefox", true), // paused
        stream(9, 1, 100, "skype"), stream(10, 5, 400, "slack"), // a source not in the snapshot yet counts as real
    };
    s.playback = {stream(3, 0, 300, "zoom"), stream(4, 0, 500, "spotify"), stream(5, 0, 500, "spotify", true),
                  stream(6, 0, 0, "mpv"), stream(11, 0, 0, "mpv")};
    const QList<AudioProcess> list = AudioProcesses::of(s);
    // Nine streams make six entries: 7 and 3 share pid 300, 4 and 5 share pid 500, and 6 and 11
    // share a name without a pid. Asserted, because the lines below index into the list.
    ASSERT_EQ(list.size(), 6);
    // Recording processes first, by their oldest stream.
    EXPECT_EQ(list[0].pid, 300);
    EXPECT_FALSE(list[0].input);
    EXPECT_TRUE(list[0].output);
    EXPECT_EQ(list[0].recording, QList<quint32>{7});
    EXPECT_EQ(list[0].playback, QList<quint32>{3});
    EXPECT_EQ(list[1].bundleID, "org.mozilla.firefox");
    EXPECT_FALSE(list[1].input);
    EXPECT_EQ(list[2].bundleID, "com.skype.skype");
    EXPECT_TRUE(list[2].input);
    EXPECT_FALSE(list[2].output);
    EXPECT_TRUE(list[3].input);
    EXPECT_EQ(list[4].bundleID, "com.spotify.client");
    // The paused stream 5 is still listed with its process; stream 4, which is live, is enough for
    // output to be true.
    EXPECT_EQ(list[4].playback, (QList<quint32>{4, 5}));
    EXPECT_TRUE(list[4].output);
    // Without a process id, streams of the same application still make one entry.
    EXPECT_EQ(list[5].pid, 0);
    EXPECT_EQ(list[5].playback, (QList<quint32>{6, 11}));

    // The boost's limiter playing into the output is no application, even one the server names.
    PulseDevice limiter;
    limiter.index = 2;
    limiter.name = LimiterSink::kSinkName;
    limiter.module = 9;
    s.sinks = {limiter};
    PulseStream own = stream(12, 0, 77, "pipewire-pulse");
    // Stream and sink carry the same module number, 9. Pid 77 appears nowhere else, so counting
    // this stream would give a seventh entry.
    own.module = 9;
    s.playback.append(own);
    EXPECT_EQ(AudioProcesses::of(s).size(), 6);
}
