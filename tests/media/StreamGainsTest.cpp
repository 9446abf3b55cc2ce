/*
 * Checks on a private sound server that gains change the volume of real playback streams and that
 * the streams get their own volume back. A gain is added with a selector that picks streams, and
 * its effect is read from the client's snapshot or straight from the server through pactl.
 * Meanwhile a JSON record on disk notes what was changed, so that a later StreamGains can undo it.
 * Destroying a StreamGains without restoreAll() plays the part of a crash, and starting another on
 * the same record plays the next run.
 */
#include "media/StreamGains.h"

#include "media/AppVolumes.h"
#include "platform/audio/LimiterSink.h"
#include "platform/audio/PulseAudio.h"
#include "support/PlaybackStreams.h"
#include "support/PulseSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr quint32 kNorm = PulseAudio::kNormVolume;
// The index tone() hands back when it has no stream; tests stop on it before they use the index.
constexpr quint32 kNone = PlaybackStreams::kNone;

class PeerStreamGains : public ::testing::Test {
protected:
    void SetUp() override {
        LUMBRA_REQUIRE_PULSE(session);
        pulse.start();
        // The client has to be connected before a StreamGains starts on it, and tests read the
        // snapshot right away.
        ASSERT_TRUE(waitUntil([&] { return pulse.snapshot().connected; })) << "never connected";
        record = dir.path() + "/StreamVolumes.json";
    }

    // Can be called again on the same record, which is how a test gets a second run. The readiness
    // check is not fatal because gtest's fatal assertions need a function that returns void.
    std::unique_ptr<StreamGains> started() {
        auto g = std::make_unique<StreamGains>(pulse, record);
        g->start();
        EXPECT_TRUE(waitUntil([&] { return g->ready(); }));
        return g;
    }

    // The caller has to keep the process even if it never uses it: destroying a QProcess kills the
    // program, and the stream ends with it.
    std::pair<std::unique_ptr<QProcess>, quint32> tone(double hertz = 440) {
        return PlaybackStreams::tone(session, pulse, hertz);
    }
    QList<quint32> channels(quint32 index) const { return PlaybackStreams::channels(pulse, index); }
    // The server's own answer, no snapshot in between.
    int serverPercent(quint32 index) const {
        const QString out = session.pactl({"list", "sink-inputs"}).value_or(QString());
        // The word boundary keeps #1 from matching #12.
        const int at = out.indexOf(QRegularExpression(QString("Sink Input #%1\\b").arg(index)));
        if (at < 0) return -1;
        // Starts at the stream's own heading, so the percentage is that of its first channel and
        // not of a stream listed earlier. No match gives -1, as does a stream that is not listed.
        const auto m = QRegularExpression("Volume: \\S+: +\\d+ / +(\\d+)%").match(out, at);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    bool becomes(quint32 index, double gain) const { return PlaybackStreams::becomes(pulse, index, gain); }

    // The gain is shared, so a test can change its value afterwards; update() then carries the new
    // value to the streams.
    static std::shared_ptr<Gain> gainOf(float value) {
        auto g = std::make_shared<Gain>();
        g->value = value;
        return g;
    }

    static StreamGains::Selects only(quint32 index) {
        return [index](const PulseStream& s) { return s.index == index; };
    }

    // Declared before pulse, so the client is gone before the session is torn down.
    PulseSession session;
    PulseAudio pulse;
    QTemporaryDir dir;
    QString record;
};

} // namespace

TEST(StreamGains, NearMeansTwoUnitsOnEveryChannel) {
    EXPECT_TRUE(StreamGains::near({100, 200}, {102, 198}));
    // The limit is inclusive: a difference of 2 passes in either direction and 3 on a single
    // channel fails. Lists of different length are not near, even if the values agree.
    EXPECT_FALSE(StreamGains::near({100, 200}, {103, 200}));
    EXPECT_FALSE(StreamGains::near({100}, {100, 100}));
}

TEST_F(PeerStreamGains, AStreamFollowsItsGainAndGetsItsOwnVolumeBackWhenTheGainGoes) {
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    auto gains = started();
    auto gain = gainOf(0.5f);
    const quint64 id = gains->add(only(index), gain);
    EXPECT_TRUE(becomes(index, 0.5));
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(record); })) << "no record of what we changed";
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Masks out the owner's bits; what remains must be 0, so nobody but the owner can read or
    // change the record.
    EXPECT_EQ(QFileInfo(record).permissions() & others, 0);

    gain->value = 0.25f;
    gains->update();
    EXPECT_TRUE(becomes(index, 0.25));

    gains->remove(id);
    EXPECT_TRUE(becomes(index, 1.0));
    // Once the volume is back there is nothing left to undo, so both the held list and the file
    // have to go.
    EXPECT_TRUE(waitUntil([&] { return gains->held().isEmpty() && !QFile::exists(record); }));
}

TEST_F(PeerStreamGains, TheFirstGainThatSelectsAStreamWinsAndAMoveIsOneWrite) {
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    auto gains = started();
    auto low = gainOf(0.3f);
    auto high = gainOf(2.0f);
    const quint64 first = gains->add(only(index), low);
    // Selects the same stream as well, but was added second and has to wait for its turn.
    gains->add([](const PulseStream&) { return true; }, high);
    EXPECT_TRUE(becomes(index, 0.3));
    // Dropped: the stream moves to the next gain from its own volume, not from 30 %.
    gains->remove(first);
    // The stream's own volume of 1.0 times 2.0 gives 2.0. Starting from the lowered volume would
    // give 0.3 times 2.0, or 0.6.
    EXPECT_TRUE(becomes(index, 2.0));
}

TEST_F(PeerStreamGains, RestoreAllPutsVolumesBackBeforeItReturns) {
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    auto gains = started();
    auto gain = gainOf(0.5f);
    gains->add(only(index), gain);
    ASSERT_TRUE(becomes(index, 0.5));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }));

    EXPECT_TRUE(gains->restoreAll(1000));
    // Read at once, without waiting: when restoreAll() returns true the server must already have
    // the old volume.
    EXPECT_EQ(serverPercent(index), 100);
    EXPECT_FALSE(QFile::exists(record));
    // Closed: nothing is taken on afterwards.
    EXPECT_EQ(gains->add(only(index), gain), 0u);
}

TEST_F(PeerStreamGains, TheRecordPutsRightWhatACrashedRunLeft) {
    auto [p1, kept] = tone(440);
    auto [p2, touched] = tone(660);
    ASSERT_NE(kept, kNone);
    ASSERT_NE(touched, kNone);
    {
        auto crashed = started();
        auto gain = gainOf(0.4f);
        crashed->add([&](const PulseStream& s) { return s.index == kept || s.index == touched; }, gain);
        ASSERT_TRUE(becomes(kept, 0.4) && becomes(touched, 0.4));
        // The record has to be on disk before the scope ends, or the next run would have nothing
        // to go by.
        ASSERT_TRUE(waitUntil([&] {
            QFile f(record);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains(QByteArray::number(touched));
        }));
        // Gone without restoring anything.
    }
    // Now the two streams differ: one is still at the 40 % the record says was set, the other is
    // at 70 %. A match means the volume is the crashed run's and may be undone; a mismatch means
    // someone else chose it.
    ASSERT_TRUE(session.pactl({"set-sink-input-volume", QString::number(touched), "70%"}));
    ASSERT_TRUE(waitUntil([&] { return serverPercent(touched) == 70; }));

    auto next = started();
    EXPECT_TRUE(becomes(kept, 1.0));
    // Someone set this one since: theirs.
    EXPECT_TRUE(waitUntil([&] { return next->held().isEmpty() && !QFile::exists(record); }));
    // Read after the record has gone, when the new run has finished with both streams and could no
    // longer change this one.
    EXPECT_EQ(serverPercent(touched), 70);
}

// A boosted run that ended without tidying up left its stream raised on the limiter: the next
// start gives it its own volume and output back and unloads the limiter.
TEST_F(PeerStreamGains, ALimiterACrashedRunLeftIsClearedAtTheNextStart) {
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    {
        auto crashed = started();
        crashed->add(only(index), gainOf(3.0f));
        // A gain of 3.0 also moves the stream to the limiter's sink, so the crash leaves two
        // things to undo, the volume and the output.
        ASSERT_TRUE(waitUntil([&] { return PlaybackStreams::sinkOf(pulse, index) == LimiterSink::kSinkName; }));
        ASSERT_TRUE(becomes(index, 3.0));
        ASSERT_TRUE(waitUntil([&] {
            QFile f(record);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("\"index\":" + QByteArray::number(index));
        }));
        // Gone without restoring anything.
    }
    auto next = started();
    EXPECT_TRUE(becomes(index, 1.0));
    EXPECT_TRUE(waitUntil(
        [&] {
            // Both have to hold: the stream is back on its first output, and the limiter's sink
            // has disappeared from the server.
            return PlaybackStreams::sinkOf(pulse, index) == "one" && !pulse.snapshot().sink(LimiterSink::kSinkName);
        },
        10000));
    EXPECT_TRUE(waitUntil([&] { return next->held().isEmpty(); }));
}

TEST_F(PeerStreamGains, ARecordOfAnotherServerRunOrAnUnreadableOneIsIgnored) {
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    ASSERT_TRUE(session.pactl({"set-sink-input-volume", QString::number(index), "40%"}));
    ASSERT_TRUE(waitUntil([&] { return serverPercent(index) == 40; }));
    const QList<quint32> forty = channels(index);
    const quint32 cookie = pulse.snapshot().cookie;
    // Builds a record that would apply in full: "set" is the volume the stream has right now and
    // "own" is full volume. The cookie identifies one run of the server, and stream indexes mean
    // nothing in another. The casts to qint64 keep values above the range of int intact.
    const auto entry = [&](quint32 c) {
        return QJsonDocument(QJsonObject{{"cookie", qint64(c)},
                                         {"streams", QJsonArray{QJsonObject{{"index", qint64(index)},
                                                                            {"own", QJsonArray{qint64(kNorm)}},
                                                                            {"set", QJsonArray{qint64(forty[0])}}}}}})
            .toJson();
    };
    // A valid record with the wrong cookie, one cut off in the middle, and one that is no JSON.
    const QByteArray records[] = {entry(cookie + 1), "{\"cookie\": 1, \"streams\": [", "not json at all"};
    for (const QByteArray& bytes : records) {
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closed before the start so that the bytes are in the file when it is read.
        f.close();
        auto gains = started();
        // An ignored record is deleted as well, so it cannot be taken up by a later start.
        EXPECT_TRUE(waitUntil([&] { return !QFile::exists(record); })) << bytes.constData();
        EXPECT_EQ(serverPercent(index), 40) << bytes.constData();
    }
    // The same record of this server run does put it back.
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(entry(cookie));
    f.close();
    auto gains = started();
    // Shows that the cookie made the difference: with the right one the same entry takes the
    // stream from 40 % to full volume.
    EXPECT_TRUE(becomes(index, 1.0));
}

TEST_F(PeerStreamGains, AStreamChangedFromOutsideIsLeftAloneForItsLife) {
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    auto gains = started();
    auto gain = gainOf(0.5f);
    const quint64 id = gains->add(only(index), gain);
    ASSERT_TRUE(becomes(index, 0.5));
    ASSERT_TRUE(session.pactl({"set-sink-input-volume", QString::number(index), "80%"}));
    // 80 % is not what the gain had set, so the stream is given up instead of being pulled back to
    // 50 %.
    EXPECT_TRUE(waitUntil([&] { return gains->held().isEmpty(); }));
    gain->value = 0.25f;
    // A new value, a removal and a fresh add are three chances to touch the stream again; none
    // may.
    gains->update();
    gains->remove(id);
    gains->add(only(index), gain);
    QCoreApplication::processEvents();
    // The wait is meant to run out: it returns true as soon as the volume leaves 80 %, and false
    // if it held for the whole time.
    EXPECT_FALSE(waitUntil([&] { return serverPercent(index) != 80; }, 300));
    EXPECT_FALSE(QFile::exists(record));
}

TEST_F(PeerStreamGains, ANewStreamThatTheServerRestoredToOurVolumeIsNotLoweredTwice) {
    ASSERT_TRUE(session.pactl({"load-module", "module-stream-restore"}));
    auto gains = started();
    auto gain = gainOf(0.5f);
    // Selected by program and not by index, because the second stream gets a new index and has to
    // fall under the same gain.
    gains->add([](const PulseStream& s) { return s.binary == "pacat"; }, gain);
    {
        auto [p, index] = tone();
        ASSERT_NE(index, kNone);
        ASSERT_TRUE(becomes(index, 0.5));
        // Ends the stream while the gain still holds it, so the server may remember 0.5 for the
        // next stream of this program.
        p->kill();
        p->waitForFinished();
    }
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    EXPECT_TRUE(becomes(index, 0.5));
    // Taking the restored 0.5 for the stream's own volume would lower it to 0.5 times 0.5, or
    // 0.25. That could happen a moment after the first check, so the volume also has to stay.
    EXPECT_TRUE(PlaybackStreams::stays(pulse, index, 0.5)) << channels(index).value(0);
    // Its own volume is full volume again when the gain goes.
    EXPECT_TRUE(gains->restoreAll(1000));
    EXPECT_EQ(serverPercent(index), 100);
}

TEST_F(PeerStreamGains, AStreamThatEndsUnderAGainLeavesNoLoweredVolumeInTheServersMemory) {
    ASSERT_TRUE(session.pactl({"load-module", "module-stream-restore"}));
    auto gains = started();
    auto gain = gainOf(0.5f);
    gains->add([](const PulseStream& s) { return s.binary == "pacat"; }, gain);
    QStringList names;
    {
        auto [p, index] = tone();
        ASSERT_NE(index, kNone);
        ASSERT_TRUE(becomes(index, 0.5));
        // The names have to be copied while the stream plays; once it ends it drops out of the
        // snapshot.
        for (const PulseStream& s : pulse.snapshot().playback)
            if (s.index == index) names = s.rememberedAs;
        p->kill();
        p->waitForFinished();
    }
    ASSERT_FALSE(names.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return gains->held().isEmpty(); }));
    // Writing a volume over itself answers whether the memory still holds it.
    const auto holds = [&](quint32 volume) {
        // Empty until the answer arrives. No answer counts as not held.
        std::optional<bool> found;
        pulse.resetRememberedVolume(names, {volume}, {volume}, [&](bool r) { found = r; });
        waitUntil([&] { return found.has_value(); });
        return found.value_or(false);
    };
    const quint32 ours = PulseAudio::scaled({PulseAudio::kNormVolume}, 0.5).first();
    EXPECT_TRUE(waitUntil([&] { return !holds(ours); })) << "the memory still holds the volume we set";
    // The entry has to be corrected to full volume; one that was merely missing would pass the
    // check above but fail here.
    EXPECT_TRUE(holds(PulseAudio::kNormVolume));

    // With the program gone, the next stream of the application plays at its own volume.
    EXPECT_TRUE(gains->restoreAll(1000));
    // With no StreamGains left, the next stream's volume comes from the server's memory alone.
    gains.reset();
    auto [p, index] = tone();
    ASSERT_NE(index, kNone);
    // Compared exactly and without waiting, since the stream has to start at full volume and not
    // be raised to it later.
    EXPECT_EQ(channels(index), QList<quint32>{PulseAudio::kNormVolume});
}
