#include "media/NowPlayingTab.h"
#include "media/OutputList.h"

#include "core/Motion.h"
#include "media/AudioStandIn.h"
#include "media/LyricView.h"
#include "media/NowPlaying.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"
#include "platform/session/BlueZ.h"
#include "support/IslandFixture.h"
#include "support/RecordingApplications.h"
#include "ui/Look.h"

#include <QImage>
#include <QMouseEvent>
#include <QMutex>
#include <QTest>

namespace {

// An audio state that also notes which device was asked to become the default.
class PickingAudio : public AudioStandIn {
public:
    void setDefault(quint32 id) override {
        picked = QString::number(id);
        AudioStandIn::setDefault(id);
    }
    QString picked;
};

// A Bluetooth daemon with a fixed device list that notes which devices were asked to connect.
class FakeBlueZ : public BlueZ {
public:
    // Reads the list without the lock, so a test sets it before it opens the output list, which
    // starts a scan on a worker. An absent list stands for no daemon, an empty one for a daemon
    // without devices.
    std::optional<QList<Device>> devices() const override { return list; }
    void connectDevice(const QString& path) const override {
        QMutexLocker lock(&mutex);
        asked << path;
    }
    QStringList connectsAsked() const {
        QMutexLocker lock(&mutex);
        return asked;
    }
    std::optional<QList<Device>> list = QList<Device>{};
    // Both are mutable because the overridden connectDevice() is const yet has to record the path.
    // The mutex lets the test read the record while a worker may be adding to it.
    mutable QMutex mutex;
    mutable QStringList asked;
};

class NowPlayingTabTest : public IslandTest {
protected:
    NowPlayingTabTest() {
        Motion::setSettleAtOnce(true);
        AudioControls::install(&audio);
        BlueZ::install(&bluez);
    }
    ~NowPlayingTabTest() override {
        Motion::setSettleAtOnce(false);
        AudioControls::install(nullptr);
        BlueZ::install(nullptr);
    }
    // Puts the song in as a system stream, not as a scripted player. The timestamp ties the 64 s
    // elapsed to the present moment.
    static void playing() {
        SystemMedia::State state;
        state.app = "Spotify";
        state.title = "A Song With A Name";
        state.artist = "The Artist";
        state.duration = 215;
        state.elapsed = 64;
        state.playing = true;
        state.timestamp = now();
        NowPlaying::shared().applySystem(state);
    }
    // Renders on every call, so the painting code runs even when no pictures are wanted; a file is
    // written only when LUMBRA_SHOTS names a folder. Only the children are drawn, over black.
    static void picture(QWidget& w, const QString& name) {
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        w.render(&image, {}, {}, QWidget::DrawChildren);
        if (qEnvironmentVariableIsSet("LUMBRA_SHOTS"))
            image.save(qEnvironmentVariable("LUMBRA_SHOTS") + "/" + name + ".png");
    }
    // Makes outputs with ids 0 to n-1 whose kinds repeat after five, and makes id 1 the current
    // output. With n = 5, "Device 0" is built in and "Device 1" is the one switched on.
    void devices(int n) {
        audio.setVolume(0.5);
        QList<AudioDevices::Device> out;
        const quint32 kinds[] = {PulseAudio::fourCC("bltn"), PulseAudio::fourCC("blue"), PulseAudio::fourCC("hdmi"),
                                 PulseAudio::fourCC("usb "), PulseAudio::fourCC("virt")};
        for (int i = 0; i < n; ++i)
            out << AudioDevices::Device{quint32(i), QStringLiteral("Device %1").arg(i), true, false, {}, kinds[i % 5]};
        audio.setDevices(out, 1, 0);
    }
    PickingAudio audio;
    FakeBlueZ bluez;
};

TEST_F(NowPlayingTabTest, EmptyStateOrThePlayer) {
    NowPlayingTab tab;
    tab.resize(640, 240);
    EXPECT_TRUE(tab.empty());
    picture(tab, "46-now-playing-empty");
    // The tab already exists here, so it has to follow the shared model rather than read it once
    // when built.
    playing();
    EXPECT_FALSE(tab.empty());
    EXPECT_EQ(tab.artworkRadius(), 12);
    set("nowPlaying.squareArt", true);
    EXPECT_EQ(tab.artworkRadius(), 4);
    set("nowPlaying.squareArt", false);
    EXPECT_EQ(tab.mixerButton()->toolTip(), "Sound Mixer");
    EXPECT_EQ(tab.closeButton()->toolTip(), "Close");
    EXPECT_EQ(tab.outputButton()->toolTip(), QString::fromUtf8("Output · Output"));
    picture(tab, "46-now-playing");
}

// The flag matters for white only, which goes from 0.1 to 0.22; a coloured button is filled at
// 0.22 either way. The second half checks which of the two colours the output button takes for the
// current device's transport.
TEST_F(NowPlayingTabTest, RoundButtonFills) {
    EXPECT_EQ(NowPlayingTab::roundFill(Qt::white, true), Look::white(0.22));
    EXPECT_EQ(NowPlayingTab::roundFill(Qt::white, false), Look::white(0.1));
    const QColor blue = Look::named(NamedColor::Blue);
    EXPECT_EQ(NowPlayingTab::roundFill(blue, false), Look::withOpacity(blue, 0.22));
    EXPECT_EQ(NowPlayingTab::roundFill(blue, true), Look::withOpacity(blue, 0.22));
    playing();
    NowPlayingTab white;
    EXPECT_EQ(white.outputButton()->color(), QColor(Qt::white));
    audio.setDevices({{1, "Speaker", true, false, {}, PulseAudio::fourCC("airp")}}, 1, 0);
    NowPlayingTab blueTab;
    EXPECT_EQ(blueTab.outputButton()->color(), blue);
}

TEST_F(NowPlayingTabTest, SwitchesFlipTheirSettingsAndTheChipTellsTheLyricState) {
    playing();
    NowPlayingTab tab;
    tab.resize(640, 240);
    tab.show();
    LyricsSwitch* lyrics = tab.lyricsSwitch();
    EXPECT_EQ(lyrics->chipText(), "Lyrics off");
    lyrics->click();
    EXPECT_TRUE(Defaults::shared().boolValue("lyrics.enabled"));
    EXPECT_EQ(lyrics->chipText(), "No lyrics for this song");
    // The switch ticks only while there is a line to advance and the song plays: no line here, and
    // a paused song further down, both stop it.
    EXPECT_FALSE(lyrics->ticking());
    singing(LyricLine{10, "Hello there", {}, {}, {}, {}});
    EXPECT_TRUE(lyrics->singing());
    EXPECT_TRUE(lyrics->ticking());
    ASSERT_TRUE(lyrics->lyric()->line());
    picture(tab, "46-now-playing-lyric");
    NowPlaying::shared().setPlaying(false);
    EXPECT_FALSE(lyrics->ticking()); // paused: the line stays and does not advance
    EXPECT_TRUE(lyrics->singing());

    VisualizerSwitch* vis = tab.visualizerSwitch();
    EXPECT_TRUE(vis->on());
    EXPECT_EQ(vis->toolTip(), QString::fromUtf8("Visualizer on · click to turn it off"));
    vis->click();
    EXPECT_FALSE(Defaults::shared().boolValue("visualizer.enabled"));
    EXPECT_EQ(vis->toolTip(), QString::fromUtf8("Visualizer off · click to turn it on"));
}

TEST_F(NowPlayingTabTest, ThePlayerLinkBringsTheNamedApplicationForward) {
    RecordingApplications applications;
    // A reference to the live list, so it shows the click made further down.
    const QStringList& asked = applications.activated;
    playing();
    NowPlayingTab tab;
    tab.resize(640, 240);
    tab.show();
    EXPECT_EQ(tab.playerLink()->toolTip(), "Open Spotify");
    tab.playerLink()->click();
    EXPECT_EQ(asked, QStringList{"Spotify"});
}

TEST_F(NowPlayingTabTest, OutputListReplacesTheScrubberAndAsksForHeight) {
    devices(5);
    playing();
    NowPlayingTab tab;
    tab.resize(640, 460);
    tab.show();
    tab.outputButton()->click();
    EXPECT_TRUE(NotchModel::shared().showOutputs());
    ASSERT_TRUE(tab.outputList());
    // Outputs sit two to a row, so five of them need three rows: 3 * 42 + 250 + 16 = 392.
    EXPECT_DOUBLE_EQ(NotchModel::shared().contentHeight(), 3 * 42 + 250 + 16);
    picture(tab, "46-now-playing-outputs");
    auto* list = static_cast<OutputList*>(tab.outputList());
    list->setPaired({{"/org/bluez/hci0/dev_1", "Headset", "00:11"},
                     {"/org/bluez/hci0/dev_2", "Device 2", "00:12"},
                     {"/org/bluez/hci0/dev_3", "", ""}});
    // "Device 2" is already an output: not offered again.
    const auto bt = list->connectable();
    ASSERT_EQ(bt.size(), 2);
    EXPECT_EQ(bt[0].id, "/org/bluez/hci0/dev_1");
    // The third paired device has neither name nor address, and its row falls back to the word
    // "Device".
    EXPECT_EQ(bt[1].name, "Device");
    // Two devices to connect add one row of two and another 26: 392 + 42 + 26 = 460.
    EXPECT_DOUBLE_EQ(NotchModel::shared().contentHeight(), (3 + 1) * 42 + 250 + 16 + 26);
    const auto outs = list->outputs();
    ASSERT_EQ(outs.size(), 5);
    EXPECT_TRUE(outs[1].on);
    EXPECT_FALSE(outs[0].on);
    EXPECT_EQ(outs[0].icon, "laptopcomputer");

    // Picking a row makes it the output and closes the list.
    list->resize(640, 400);
    // The point lies in the first row's left cell, which is device 0. The current output is device
    // 1, so the pick is a real change.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 70));
    const QString picked = audio.picked;
    EXPECT_EQ(picked, "0");
    EXPECT_FALSE(NotchModel::shared().showOutputs());
    EXPECT_FALSE(tab.outputList());
    EXPECT_DOUBLE_EQ(NotchModel::shared().contentHeight(), 0);
}

TEST_F(NowPlayingTabTest, BluetoothRowsComeFromBlueZAndConnectThere) {
    // Class 0x240404 is an audio headset (major class 4); 0x2540 a keyboard (major class 5).
    const auto device = [](const char* path, const char* alias, quint32 cls, bool paired, bool connected) {
        BlueZ::Device d;
        d.path = path;
        d.name = QStringLiteral("name of ") + alias;
        // Name and alias differ on purpose, so the result tells which of them was used.
        d.alias = alias;
        d.address = "00:11";
        // The major class is in bits 8 to 12: (0x240404 >> 8) & 0x1f is 4, while (0x2540 >> 8) &
        // 0x1f is 5.
        d.deviceClass = cls;
        d.paired = paired;
        d.connected = connected;
        return d;
    };
    bluez.list = QList<BlueZ::Device>{
        device("/dev_a", "Headset", 0x240404, true, false),
        device("/dev_b", "Keyboard", 0x2540, true, false),              // not audio
        device("/dev_c", "Speaker", 0x240414, true, true),              // already connected
        device("/dev_d", "Stranger's Headset", 0x240404, false, false), // not paired
    };
    const QList<OutputList::Paired> paired = OutputList::scanPaired(bluez);
    ASSERT_EQ(paired.size(), 1);
    EXPECT_EQ(paired[0].path, "/dev_a");
    EXPECT_EQ(paired[0].name, "Headset") << "the alias names the row";
    bluez.list = std::nullopt;
    EXPECT_TRUE(OutputList::scanPaired(bluez).isEmpty()) << "no daemon, no rows";

    // Set before the tab opens its list, because the scan reads it from a worker.
    bluez.list = QList<BlueZ::Device>{device("/dev_a", "Headset", 0x240404, true, false)};
    devices(2);
    playing();
    NowPlayingTab tab;
    tab.resize(640, 460);
    tab.show();
    tab.outputButton()->click();
    auto* list = static_cast<OutputList*>(tab.outputList());
    ASSERT_TRUE(list);
    // The scan runs on a worker when the list shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->connectable().size() == 1; }, 5000));
    const auto bt = list->connectable();
    EXPECT_EQ(bt[0].name, "Headset");
    // The wait is needed because the request may not have been made yet when pick() returns.
    bt[0].pick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bluez.connectsAsked() == QStringList{"/dev_a"}; }, 5000));
}

TEST(OutputListTest, SymbolsAndTransportsOfSinks) {
    // Transport codes are four characters long, so the space in "usb " counts: without it the code
    // is unknown and gets the same speaker symbol as an empty one.
    const std::pair<const char*, const char*> icons[] = {
        {"bltn", "laptopcomputer"}, {"airp", "airplayaudio"}, {"blue", "headphones"},
        {"blea", "headphones"},     {"dprt", "tv"},           {"hdmi", "tv"},
        {"grup", "waveform"},       {"virt", "waveform"},     {"usb ", "cable.connector"},
        {"usb", "hifispeaker"},     {"", "hifispeaker"}};
    for (const auto& [t, s] : icons) EXPECT_EQ(OutputList::icon(t), s) << t;
    EXPECT_DOUBLE_EQ(OutputList::height(5, 0, false), 392);
    EXPECT_DOUBLE_EQ(OutputList::height(5, 2, false), 460);
    EXPECT_DOUBLE_EQ(OutputList::height(2, 0, true), 292);
}

} // namespace
