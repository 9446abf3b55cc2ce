/*
 * Checks per-application volume from the sample limiter up to streams playing on a sound server.
 * The first tests need no server: they push buffers through the limiter, load stored level maps,
 * and group hand-built streams into applications. The fixture tests play tones and watch the gain
 * each stream ends up with. Order matters there: the client must be connected before the model is
 * built, the model's gains must be ready before levels are applied, and results are awaited
 * because they arrive through events.
 */
#include "media/AppVolumes.h"

#include "core/NamedColor.h"
#include "core/NotchModel.h"
#include "media/StreamGains.h"
#include "platform/audio/AudioProcesses.h"
#include "platform/audio/PulseAudio.h"
#include "platform/files/Defaults.h"
#include "support/PlaybackStreams.h"
#include "support/PulseSession.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr quint32 kNone = PlaybackStreams::kNone;

// Gives an empty string both when no popup is up and when the popup has no text, so a test that
// must tell the two apart looks at notch.hud() itself.
QString hudText(const NotchModel& notch) { return notch.hud() && notch.hud()->text ? *notch.hud()->text : QString(); }

// The samples come by value because the limiter works in place, while the limiter comes by
// reference so that its reduction carries over from one call to the next. Buffer sizes are in
// bytes: four samples make 16.
std::vector<float> limited(std::vector<float> samples, Limiter& limiter) {
    AudioBuffer b{samples.data(), quint32(samples.size() * sizeof(float))};
    AppTap::limit(std::span(&b, 1), limiter);
    return samples;
}

float peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::abs(x));
    return p;
}

PulseStream stream(quint32 index, qint64 pid, const QString& id, bool corked = false, const QString& appName = {}) {
    PulseStream s;
    s.index = index;
    s.pid = pid;
    s.flatpakID = id;
    s.appName = appName;
    s.corked = corked;
    return s;
}

} // namespace

TEST(AppTapLimit, APeakAboveTheCeilingIsBroughtDownInTheSameCycle) {
    Limiter limiter;
    const auto out = limited({0.3f, 1.2f, -0.9f, 0.6f}, limiter);
    EXPECT_NEAR(peak(out), 0.95f, 1e-6);
    EXPECT_NEAR(limiter.reduction, 0.95f / 1.2f, 1e-6);
    // The whole buffer is scaled, not just the sample over the ceiling: with a peak of 1.2 the
    // factor is 0.95 / 1.2, about 0.792, so 0.3 becomes 0.2375.
    EXPECT_NEAR(out[0], 0.3f * 0.95f / 1.2f, 1e-6);
    EXPECT_GT(out[0], 0);

    // The self-test's buffer: every sample scaled by 0.475 at once.
    Limiter fresh;
    const auto check = limited({0.5f, 2.0f, -1.8f, 0.1f}, fresh);
    const float want[] = {0.2375f, 0.95f, -0.855f, 0.0475f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(check[i], want[i], 1e-6) << i;
}

TEST(AppTapLimit, AfterTheLoudPassageTheReductionRelaxesBySixPercentAlongARamp) {
    Limiter limiter;
    limited({2.0f}, limiter);
    ASSERT_NEAR(limiter.reduction, 0.475f, 1e-6);
    float expected = 0.475f;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const float old = expected;
        // Each cycle closes 6% of the remaining distance to 1: 0.475 goes to 0.5065, then to about
        // 0.5361 and 0.5639.
        expected = old + (1 - old) * 0.06f;
        const auto out = limited({0.5f, 0.5f, 0.5f, 0.5f}, limiter);
        EXPECT_NEAR(limiter.reduction, expected, 1e-6) << cycle;
        // Rising from the old reduction towards the new one across the buffer.
        const float step = (expected - old) / 4;
        // Sample i gets the old reduction plus i steps. In the first cycle the step is 0.007875,
        // so the factors run from 0.475 to about 0.4986; the last sample stops one step short of
        // 0.5065, which is where the next cycle begins.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], 0.5f * (old + step * float(i)), 1e-6) << cycle << ":" << i;
    }
    // Quiet all along: nothing changes.
    Limiter quiet;
    EXPECT_EQ(limited({0.2f, -0.5f}, quiet), (std::vector<float>{0.2f, -0.5f}));
    EXPECT_FLOAT_EQ(quiet.reduction, 1.0f);
}

TEST(AppTapLimit, TheLoudestOfAllBuffersCountsAndShortOrEmptyBuffersAreSkipped) {
    std::vector<float> left{0.5f, 0.5f}, right{-1.9f, 0.1f};
    float stray = 3.0f; // under 4 bytes: neither measured nor touched
    // The loudest sample that counts is -1.9, giving 0.95 / 1.9 = 0.5 for both channels, so the
    // quieter left one drops from 0.5 to 0.25 as well. Were the stray 3.0 measured, the factor
    // would be about 0.317. The null entry claims 64 bytes and must not be read.
    AudioBuffer buffers[] = {{left.data(), 8}, {right.data(), 8}, {nullptr, 64}, {&stray, 3}};
    Limiter limiter;
    AppTap::limit(buffers, limiter);
    EXPECT_NEAR(left[0], 0.25f, 1e-6);
    EXPECT_NEAR(right[0], -0.95f, 1e-6);
    EXPECT_FLOAT_EQ(stray, 3.0f);

    // A peak the reduction cannot reach within one relaxing step is clipped.
    Limiter relaxing;
    relaxing.reduction = 0.5f;
    std::vector<float> loud{0.99f, 0.99f, 0.99f, 0.99f};
    AudioBuffer b{loud.data(), 16};
    AppTap::limit(std::span(&b, 1), relaxing);
    for (float x : loud) EXPECT_LE(std::abs(x), 1.0f);
}

TEST(AppVolumesLevels, StoredLevelsAreReadOnceAndBadOnesStartEmpty) {
    const struct {
        const char* what;
        QVariantMap stored;
        QHash<QString, double> levels;
    } cases[] = {
        {"numbers", {{"com.a", 0.3}, {"com.b", QString("0.5")}}, {{"com.a", 0.3}, {"com.b", 0.5}}},
        {"clamped", {{"com.a", 1.7}, {"com.b", -2.0}}, {{"com.a", 1.0}, {"com.b", 0.0}}},
        {"one not a number", {{"com.a", 0.3}, {"com.b", QString("loud")}}, {}},
    };
    // The levels are stored before the model is built and compared right after, with no call in
    // between. Numeric text such as "0.5" is accepted and values are clamped to 0...1, but a
    // single unreadable entry discards the whole map, the good 0.3 included.
    for (const auto& c : cases) {
        Defaults d{QString{}};
        d.set("mixer.levels", c.stored);
        PulseAudio pulse;
        NotchModel notch;
        AppVolumes apps(pulse, notch, d);
        EXPECT_EQ(apps.levels(), c.levels) << c.what;
        EXPECT_DOUBLE_EQ(apps.level("com.absent"), 1.0) << c.what;
    }
    Defaults d{QString{}};
    d.set("mixer.levels", QString("not a dictionary"));
    PulseAudio pulse;
    NotchModel notch;
    EXPECT_TRUE(AppVolumes(pulse, notch, d).levels().isEmpty());
}

TEST(AppVolumesLevels, WithoutAServerTheLevelIsStoredAndTheHUDSaysSo) {
    // Has to come before start(), since the PulseAudio client takes its server address from the
    // environment.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    Defaults d{QString{}};
    PulseAudio pulse;
    pulse.start();
    NotchModel notch;
    AppVolumes apps(pulse, notch, d);
    QSignalSpy levels(&apps, &AppVolumes::levelsChanged);
    // 7 is clamped to 1.0, and full volume needs no tap, so the missing server goes unmentioned.
    // The 0.4 below does need one: it is stored all the same, and the popup explains why nothing
    // is heard. Both calls emit levelsChanged.
    apps.set(7, {"com.a", "A", {}, {}, {}});
    EXPECT_DOUBLE_EQ(apps.level("com.a"), 1.0);
    EXPECT_EQ(hudText(notch), "");
    apps.set(0.4, {"com.a", "A", {}, {}, {}});
    EXPECT_DOUBLE_EQ(d.map("mixer.levels").value("com.a").toDouble(), 0.4);
    EXPECT_EQ(levels.count(), 2);
    EXPECT_EQ(hudText(notch), "Per-app volume needs a sound server with an output");
    ASSERT_TRUE(notch.hud());
    EXPECT_EQ(notch.hud()->icon, "exclamationmark.triangle.fill");
    EXPECT_EQ(notch.hud()->tint, NamedColors::color(NamedColor::Orange));
    EXPECT_FALSE(notch.hud()->action);
    EXPECT_TRUE(apps.tappedObjects().isEmpty());
    // At launch nothing is said.
    NotchModel quiet;
    AppVolumes later(pulse, quiet, d);
    // This model shares d with the first one and so finds the stored 0.4. It has a level to apply
    // and no server to apply it on, yet stays silent, unlike set().
    later.applyStored();
    EXPECT_FALSE(quiet.hud());
}

TEST(AppVolumesListing, ProcessesGroupUnderTheirApplicationsSortedByName) {
    PulseSnapshot s;
    s.connected = true;
    s.playback = {
        stream(1, 100, "com.vestra.browser.renderer"),
        stream(2, 101, "com.vestra.browser.gpu"),
        stream(3, 200, "org.tool.zplayer"),
        stream(4, 300, "chime"),            // no dot: named by the whole key
        stream(5, 400, "com.other.helper"), // owned through its process id
        stream(6, 500, "com.paused.app", true),
        stream(7, 42, "com.ours.app"),
        stream(8, 0, ""),                                    // nothing to name it by
        stream(9, 600, "org.box.media", false, "Media Box"), // no window, but it names its stream
    };
    const QList<AppVolumes::RunningApp> apps{
        {900, "", "Nameless", "nameless-icon"}, // no bundle identifier: never matched by prefix
        {100, "com.vestra.browser", "Vestra", "vestra"},
        {400, "com.owner.suite", "Owner Suite", "owner"},
    };
    // 42 stands for our own process, so stream 7 is left out, as are the corked stream 6 and the
    // unnamed stream 8. Streams 1 and 2 share an application, which turns the six that remain into
    // five entries.
    const auto list = AppVolumes::listing(s, apps, 42);
    ASSERT_EQ(list.size(), 5);
    // Plain, case-sensitive order: capitals first.
    EXPECT_EQ(list[0], (AppVolumes::Entry{"org.box.media", "Media Box", "", {9}, {600}}));
    // The stream's identifier does not resemble the application's; process id 400 alone ties them
    // together.
    EXPECT_EQ(list[1], (AppVolumes::Entry{"com.owner.suite", "Owner Suite", "owner", {5}, {400}}));
    // Process 101 is not in the application list. Stream 2 joins because its identifier begins
    // with "com.vestra.browser".
    EXPECT_EQ(list[2], (AppVolumes::Entry{"com.vestra.browser", "Vestra", "vestra", {1, 2}, {100, 101}}));
    EXPECT_EQ(list[3], (AppVolumes::Entry{"chime", "chime", "", {4}, {300}}));
    // With no running application to lend a name, the part after the last dot is shown, while the
    // id stays whole.
    EXPECT_EQ(list[4], (AppVolumes::Entry{"org.tool.zplayer", "zplayer", "", {3}, {200}}));
    // Without the running applications every process stands for itself.
    QStringList names;
    // The same six streams now stay apart: renderer and gpu no longer have an application to meet
    // under.
    for (const auto& e : AppVolumes::listing(s, {}, 42)) names << e.name;
    EXPECT_EQ(names, (QStringList{"Media Box", "chime", "gpu", "helper", "renderer", "zplayer"}));
}

namespace {

class PeerAppVolumes : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        pulse.start();
        ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; })) << "never connected";
        apps = std::make_unique<AppVolumes>(pulse, notch, defaults);
        ASSERT_TRUE(waitUntil([&] { return apps->gains().ready(); }));
    }
    void TearDown() override { apps.reset(); }

    std::pair<std::unique_ptr<QProcess>, quint32> tone(double hertz = 440) {
        return PlaybackStreams::tone(session, pulse, hertz);
    }
    bool becomes(quint32 index, double gain) const { return PlaybackStreams::becomes(pulse, index, gain); }
    // Refreshes the list, waits until an entry holds the stream, then searches again to return a
    // copy. After a timeout the entry is empty, which a caller can tell by its empty id. The copy
    // does not follow later changes to the application's processes.
    AppVolumes::Entry entryOf(quint32 index) {
        apps->refresh();
        waitUntil([&] {
            for (const auto& e : apps->playing())
                if (e.objects.contains(index)) return true;
            return false;
        });
        for (const auto& e : apps->playing())
            if (e.objects.contains(index)) return e;
        return {};
    }

    // Members are destroyed in reverse order, so the model goes before the settings, the popup
    // model and the client it was built on, and the session goes last.
    PulseSession session;
    PulseAudio pulse;
    NotchModel notch;
    Defaults defaults{QString{}};
    std::unique_ptr<AppVolumes> apps;
};

} // namespace

TEST_F(PeerAppVolumes, AStreamPlaysAtItsApplicationsLevelUntilFullVolumeOrStop) {
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    const AppVolumes::Entry entry = entryOf(index);
    ASSERT_FALSE(entry.id.isEmpty());
    EXPECT_EQ(entry.pids, QList<qint64>{p->processId()});
    QSignalSpy taps(apps.get(), &AppVolumes::tapsChanged);

    apps->set(0.5, entry);
    EXPECT_TRUE(becomes(index, 0.5));
    EXPECT_EQ(apps->tappedObjects(), QList<quint32>{index});
    apps->set(0.994, entry);
    EXPECT_TRUE(becomes(index, 0.994));
    EXPECT_EQ(taps.count(), 1); // moving the level only changes the gain
    // From 0.995 up a level counts as full: the tap is removed and the stream plays at exactly
    // 1.0. At 0.994 it was still tapped. Hence the second tapsChanged, one for adding the tap and
    // one for removing it.
    apps->set(0.995, entry);
    EXPECT_TRUE(becomes(index, 1.0));
    EXPECT_EQ(taps.count(), 2);
    EXPECT_TRUE(apps->tappedObjects().isEmpty());

    apps->set(0, entry);
    EXPECT_TRUE(becomes(index, 0));
    // Stopping must bring back full gain even from level 0, or the stream would remain silent with
    // nothing left to raise it.
    apps->stopAll();
    EXPECT_TRUE(becomes(index, 1.0));
    EXPECT_FALSE(notch.hud());
}

TEST_F(PeerAppVolumes, ANewStreamOfALevelledApplicationGetsTheLevel) {
    auto [first, a] = tone(440);
    ASSERT_NE(a, kNone);
    const AppVolumes::Entry entry = entryOf(a);
    apps->set(0.3, entry);
    ASSERT_TRUE(becomes(a, 0.3));
    // Another process of the same application, not in the entry's process list.
    auto [second, b] = tone(660);
    ASSERT_NE(b, kNone);
    EXPECT_FALSE(entry.pids.contains(second->processId()));
    // No second set() is made: the level belongs to the application, so a stream that appears
    // later picks it up by itself.
    EXPECT_TRUE(becomes(b, 0.3));
    // The probe has neither an identifier nor an application name; process id and binary must be
    // enough to claim it.
    PulseStream probe;
    probe.pid = second->processId();
    probe.binary = "pacat";
    EXPECT_TRUE(apps->claims(probe));
}

TEST_F(PeerAppVolumes, StoredLevelsApplyOnceTheServerIsThere) {
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    const PulseSnapshot s = pulse.snapshot();
    QString id;
    for (const PulseStream& st : s.playback)
        if (st.index == index) id = AudioProcesses::identify(st);
    ASSERT_FALSE(id.isEmpty());
    // Written after the fixture's own model was built, so the new model below is the one that
    // loads it. The 0.995 entry counts as full volume and needs no tap, which leaves a single
    // tapsChanged to expect.
    defaults.set("mixer.levels", QVariantMap{{id, 0.3}, {"com.full", 0.995}});
    AppVolumes fresh(pulse, notch, defaults);
    QSignalSpy taps(&fresh, &AppVolumes::tapsChanged);
    ASSERT_TRUE(waitUntil([&] { return fresh.gains().ready(); }));
    // After a restart the stored level shows...
    EXPECT_DOUBLE_EQ(fresh.level(id), 0.3);
    // Called only once the gains are ready, as the stored level is to reach a stream that was
    // already playing.
    fresh.applyStored();
    // ...and is what the application plays at.
    EXPECT_TRUE(becomes(index, 0.3));
    EXPECT_EQ(taps.count(), 1);
    EXPECT_FALSE(notch.hud());
}
