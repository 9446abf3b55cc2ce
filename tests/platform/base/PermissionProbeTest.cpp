#include "platform/base/PermissionProbe.h"
#include "platform/base/Clock.h"

#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

TEST(PermissionProbe, PulseSourcesCountOnlyRealInputs) {
    const QString monitorsOnly = "0\talsa_output.pci.analog-stereo.monitor\tmodule-alsa-card.c\ts16le 2ch\tSUSPENDED\n"
                                 "1\tnull.monitor\tmodule-null-sink.c\tfloat32le 2ch\tIDLE\n";
    const QString withMic = monitorsOnly + "2\talsa_input.usb-mic.mono\tmodule-alsa-card.c\ts16le 1ch\tRUNNING\n";
    EXPECT_FALSE(PermissionProbe::hasInputSource(""));
    EXPECT_FALSE(PermissionProbe::hasInputSource("Connection failure: Connection refused\n"));
    EXPECT_FALSE(PermissionProbe::hasInputSource(monitorsOnly));
    EXPECT_TRUE(PermissionProbe::hasInputSource(withMic));
}

TEST(PermissionProbe, MediaPlayersFromBusNames) {
    const QStringList names{":1.42",
                            "org.freedesktop.DBus",
                            "org.mpris.MediaPlayer2.spotify",
                            "org.mpris.MediaPlayer2.vlc.instance4711",
                            "org.mpris.MediaPlayer2.Music",
                            "org.mpris.MediaPlayer2.",
                            "org.mpris.MediaPlayer2Foo"};
    EXPECT_EQ(PermissionProbe::mediaPlayers(names), (QStringList{"spotify", "vlc", "music"}));
}

TEST(PermissionProbe, CameraNeedsAReadableVideoDevice) {
    QTemporaryDir dev;
    EXPECT_FALSE(PermissionProbe::cameraReadable(dev.path()));
    QFile other(dev.filePath("null"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_FALSE(PermissionProbe::cameraReadable(dev.path()));
    QFile video(dev.filePath("video0"));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.close();
    EXPECT_TRUE(PermissionProbe::cameraReadable(dev.path()));
    video.setPermissions(QFileDevice::WriteOwner);
    if (QFileInfo(video.fileName()).isReadable()) return; // root reads any device
    EXPECT_FALSE(PermissionProbe::cameraReadable(dev.path()));
}

TEST(PermissionProbe, CalendarsFolderIsInTheSupportFolderAndMustExist) {
    const QString folder = PermissionProbe::calendarsFolder();
    EXPECT_TRUE(folder.endsWith("/Zorbel/Calendars")) << folder.toStdString();
    EXPECT_FALSE(PermissionProbe::folderReadable(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(PermissionProbe::folderReadable(folder));
}

namespace {
class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe.setProbes([this](PermissionFacts& f) { f.screenGrab = screen; },
                        [this](PermissionFacts& f) {
                            onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
                            ++runs;
                            f.bluetooth = bluez.load();
                        });
    }
    // Lets the probe's worker finish and its result land.
    void land(QSignalSpy& spy, int count) {
        for (int i = 0; i < 200 && spy.count() < count; ++i) spy.wait(10);
    }
    ScopedManualClock time;
    PermissionProbe probe;
    bool screen = true;
    std::atomic<bool> bluez{true};
    std::atomic<int> runs{0};
    std::atomic<bool> onWorker{false};
};
} // namespace

TEST_F(ProbeTest, FirstReadIsAbsentThenTheProbedFactsArrive) {
    QSignalSpy changed(&probe, &PermissionProbe::changed);
    const PermissionFacts first = probe.facts();
    EXPECT_FALSE(first.bluetooth) << "nothing probed yet reads absent, never granted";
    EXPECT_FALSE(first.screenGrab);
    land(changed, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(onWorker) << "bus and file probes stay off the main thread";
    EXPECT_TRUE(probe.facts().bluetooth);
    EXPECT_TRUE(probe.facts().screenGrab);
}

TEST_F(ProbeTest, CachedWhileFreshProbedAgainWhenStale) {
    QSignalSpy changed(&probe, &PermissionProbe::changed);
    probe.facts();
    land(changed, 1);
    ASSERT_EQ(runs, 1);
    for (int i = 0; i < 5; ++i) probe.facts();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    bluez = false;
    time.clock.advance(PermissionProbe::kFreshSeconds + 1);
    EXPECT_TRUE(probe.facts().bluetooth) << "a stale read still answers from the cache at once";
    land(changed, 2);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(probe.facts().bluetooth);
}

TEST_F(ProbeTest, RefreshDuringAProbeRunsOneMore) {
    QSignalSpy changed(&probe, &PermissionProbe::changed);
    probe.refresh();
    probe.refresh();
    probe.refresh();
    for (int i = 0; i < 200 && runs < 2; ++i) changed.wait(10);
    for (int i = 0; i < 20; ++i) changed.wait(5);
    EXPECT_EQ(runs, 2);
}

TEST(PermissionProbeReal, SystemProbesLandOffTheMainThreadAndFindAPlayer) {
    PrivateBus bus;
    LUMBRA_REQUIRE_PRIVATE_BUS(bus);
    // No sound server answers, and none is started on our behalf.
    qputenv("PULSE_SERVER", "unix:/nonexistent/lumbra-test");
    ASSERT_TRUE(QDBusConnection::sessionBus().registerService("org.mpris.MediaPlayer2.spotify.instance7"));
    PermissionProbe probe;
    QSignalSpy changed(&probe, &PermissionProbe::changed);
    probe.refresh();
    for (int i = 0; i < 1000 && changed.isEmpty(); ++i) changed.wait(10);
    ASSERT_FALSE(changed.isEmpty()) << "the probe never finished";
    const PermissionFacts facts = probe.facts();
    EXPECT_TRUE(facts.mediaPlayers.contains("spotify"));
    EXPECT_FALSE(facts.microphone);
    EXPECT_FALSE(facts.inputControl) << "offscreen: no X server";
    EXPECT_FALSE(facts.screenGrab) << "offscreen: no X server";
    EXPECT_FALSE(facts.calendars);
}
