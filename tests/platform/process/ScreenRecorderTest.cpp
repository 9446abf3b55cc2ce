// The recording child is supervised: "q" first, SIGTERM after 5 s, SIGKILL 3 s later; one at a
// time; a program that cannot start or dies at once is a failure, never a recording.
#include "platform/process/ScreenRecorder.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the recorder's signals reported, in order of arrival. Of finished, only the success flag is
// kept.
struct Events {
    QStringList started, failed;
    QList<bool> finished;
};

// Each test gives the recorder a shell script as its child, starts it and reads the signals
// collected in seen, while the supervision delays move only when the test advances the clock.
struct ScreenRecorderTest : ::testing::Test {
    ScreenRecorderTest() {
        QObject::connect(&recorder, &ScreenRecorder::started, [this](const QString& p) { seen.started << p; });
        QObject::connect(&recorder, &ScreenRecorder::failed, [this](const QString& r) { seen.failed << r; });
        QObject::connect(&recorder, &ScreenRecorder::finished,
                         [this](const QString&, bool ok) { seen.finished << ok; });
    }
    // The child runs this shell script instead of ffmpeg.
    void script(const QString& body) {
        recorder.command = [body](const QRect&, const QString&) {
            return std::pair<QString, QStringList>("/bin/sh", {"-c", body});
        };
    }
    // Returns what start() said, after waiting for either started or failed. Entries left in seen
    // end that wait at once, so a test that starts again must empty it first.
    bool startAndWait() {
        const bool ok = recorder.start(QRect(0, 0, 64, 48), "/tmp/x.mov");
        QTest::qWaitFor([this] { return !seen.started.isEmpty() || !seen.failed.isEmpty(); }, 5000);
        return ok;
    }
    // False means the child outlived the wait, which the tests also use to show that a signal was
    // ignored or not yet sent.
    bool waitEnded(int ms = 5000) {
        return QTest::qWaitFor([this] { return !recorder.running(); }, ms);
    }
    // Declared before the recorder, so it is constructed first and destroyed last, and the
    // recorder's delays run on it for its whole life.
    ScopedManualClock time;
    ScreenRecorder recorder;
    Events seen;
};

} // namespace

TEST_F(ScreenRecorderTest, QOnStandardInputEndsItCleanly) {
    // Exits with 0 only when the line read is "q" and with 3 otherwise, so a successful finish
    // proves what was sent.
    script("read answer; [ \"$answer\" = q ] && exit 0; exit 3");
    ASSERT_TRUE(startAndWait());
    EXPECT_EQ(seen.started, QStringList{"/tmp/x.mov"});
    // A second recording is refused while this one runs.
    EXPECT_FALSE(recorder.start(QRect(0, 0, 10, 10), "/tmp/y.mov"));
    recorder.stop();
    ASSERT_TRUE(waitEnded());
    EXPECT_EQ(seen.finished, QList<bool>{true});
    EXPECT_TRUE(seen.failed.isEmpty());
    // A child that ends in time leaves no SIGTERM or SIGKILL step waiting.
    EXPECT_EQ(time.clock.pending(), 0);
}

TEST_F(ScreenRecorderTest, DeafChildGetsTermThenKill) {
    // Ignores "q" and SIGTERM alike.
    script("trap '' TERM; exec 0<&-; while :; do sleep 0.05; done");
    ASSERT_TRUE(startAndWait());
    recorder.stop();
    // These 300 ms are real time. The manual clock stands still, so no signal is due yet and the
    // child must still be running.
    EXPECT_FALSE(waitEnded(300));
    time.clock.advance(ScreenRecorder::kQuitSeconds); // SIGTERM, ignored
    EXPECT_FALSE(waitEnded(300));
    time.clock.advance(ScreenRecorder::kTermSeconds); // SIGKILL
    // The trap covers SIGTERM only; SIGKILL cannot be caught, so the child has to end now.
    ASSERT_TRUE(waitEnded());
    EXPECT_EQ(seen.finished, QList<bool>{false});
    EXPECT_TRUE(seen.failed.isEmpty()); // asked to stop: not a failure to start
}

TEST_F(ScreenRecorderTest, TermIsEnoughForAChildThatIgnoresQ) {
    // Standard input is closed, so "q" cannot be read, but with no trap SIGTERM has its default
    // effect and ends the shell.
    script("exec 0<&-; while :; do sleep 0.05; done");
    ASSERT_TRUE(startAndWait());
    recorder.stop();
    // Only the first delay passes, so SIGKILL never comes due and the end must be the work of
    // SIGTERM.
    time.clock.advance(ScreenRecorder::kQuitSeconds);
    ASSERT_TRUE(waitEnded());
    EXPECT_EQ(seen.finished, QList<bool>{false});
}

// Three failures: a program that does not exist, an empty program name, and a child that starts
// and exits at once. Each must give exactly one failed signal.
TEST_F(ScreenRecorderTest, CannotStartOrDiesAtOnceIsAFailure) {
    recorder.command = [](const QRect&, const QString&) {
        return std::pair<QString, QStringList>("/nonexistent/ffmpeg", {});
    };
    startAndWait();
    EXPECT_EQ(seen.failed.size(), 1);
    EXPECT_FALSE(recorder.running());

    seen = {};
    recorder.command = [](const QRect&, const QString&) { return std::pair<QString, QStringList>(QString(), {}); };
    EXPECT_FALSE(recorder.start(QRect(0, 0, 8, 8), "/tmp/z.mov"));
    // No event loop has run since start(), so the signal was sent from inside that call.
    EXPECT_EQ(seen.failed.size(), 1);

    seen = {};
    script("echo 'Cannot open display' >&2; exit 1");
    ASSERT_TRUE(startAndWait());
    // startAndWait() may already return on started, before the child has exited, so its end is
    // awaited separately.
    ASSERT_TRUE(waitEnded());
    EXPECT_EQ(seen.failed.size(), 1);
    EXPECT_EQ(seen.finished, QList<bool>{false});
}

TEST_F(ScreenRecorderTest, FfmpegCommandGrabsTheAreaWithEvenSizes) {
    qputenv("DISPLAY", ":7");
    const auto [program, args] =
        ScreenRecorder::ffmpeg(QRect(10, 20, 301, 201), "/home/u/Desktop/Screen Recording 1.mov");
    const QString joined = args.join(' ');
    EXPECT_TRUE(joined.contains("-f x11grab")) << joined.toStdString();
    // Odd sizes are rounded down to even ones: 301x201 becomes 300x200. The corner of the area is
    // not rounded and follows the display name, as in ":7+10,20".
    EXPECT_TRUE(joined.contains("-video_size 300x200")) << joined.toStdString();
    EXPECT_TRUE(joined.contains("-i :7+10,20")) << joined.toStdString();
    EXPECT_TRUE(args.contains("-n")); // never over an existing file
    // Checked in the list and not in the joined text, since the path contains spaces and must stay
    // a single argument.
    EXPECT_EQ(args.last(), "/home/u/Desktop/Screen Recording 1.mov");
}
