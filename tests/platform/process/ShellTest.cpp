/*
 * Small real programs are run through Shell to check their output, exit codes, time limits and
 * failures to start. Shell::run and Shell::runDetailed refuse to work on the main thread, so the
 * tests call them through offMain(), apart from the one that checks the refusal.
 * Shell::startDetached does not wait for its child and is called directly.
 */
#include "platform/process/Shell.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "support/OffMain.h"

namespace {
Shell::ShellResult detailedOffMain(const QString& exe, const QStringList& args, int timeoutMs = 60000) {
    return offMain([=] { return Shell::runDetailed(exe, args, timeoutMs); });
}
QString runOffMain(const QString& exe, const QStringList& args, int timeoutMs = 60000) {
    return offMain([=] { return Shell::run(exe, args, timeoutMs); });
}
} // namespace

TEST(Shell, ReturnsStandardOutputUntrimmed) {
    EXPECT_EQ(runOffMain("/bin/echo", {"a"}), "a\n");
    // Arguments reach the child as they are: no shell splits or expands them.
    EXPECT_EQ(runOffMain("/bin/echo", {"$HOME", "a b", "*"}), "$HOME a b *\n");
    // A failing exit code neither discards the output nor counts as a failure to start.
    const auto r = detailedOffMain("/bin/sh", {"-c", "printf 'x'; exit 3"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.output, "x");
    EXPECT_EQ(r.exitCode, 3);
}

TEST(Shell, InvalidUtf8IsReplacedNotDropped) {
    // printf turns \377 into the byte 0xFF, which never occurs in valid UTF-8. U+FFFD takes its
    // place and the letters on both sides survive.
    EXPECT_EQ(runOffMain("/usr/bin/printf", {"a\\377b"}), QString("a") + QChar(0xFFFD) + "b");
}

TEST(Shell, MissingOrNonExecutableGivesEmptyAtOnce) {
    QTemporaryDir tmp;
    // Written but never given the execute bit, so it exists and still cannot be run.
    QFile plain(tmp.path() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\necho hi\n");
    plain.close();
    QElapsedTimer t;
    t.start();
    for (const QString& exe : {tmp.path() + "/missing", plain.fileName()}) {
        const auto r = detailedOffMain(exe, {});
        EXPECT_FALSE(r.started) << exe.toStdString();
        EXPECT_EQ(r.output, "");
    }
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(Shell, RefusedOnTheMainThread) {
    QTemporaryDir tmp;
    const QString marker = tmp.path() + "/ran";
    // With sh -c, the first argument after the script becomes $0, here the marker's path. The file
    // would exist if the child had run despite the refusal.
    EXPECT_EQ(Shell::run("/bin/sh", {"-c", "touch \"$0\"; echo yes", marker}), "");
    const auto r = Shell::runDetailed("/bin/sh", {"-c", "touch \"$0\"", marker});
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(Shell, ChildFloodingStandardErrorDoesNotStall) {
    QElapsedTimer t;
    t.start();
    // 4 MiB is more than a pipe holds by default, so the child would block in head, and never
    // reach echo, if nobody emptied its standard error.
    const auto r = detailedOffMain("/bin/sh", {"-c", "head -c 4194304 /dev/zero >&2; echo done"}, 20000);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.output, "done\n");
    EXPECT_LT(t.elapsed(), 10000);
}

TEST(Shell, LargeStandardOutputArrivesWhole) {
    const auto r = detailedOffMain("/bin/sh", {"-c", "head -c 3000000 /dev/zero | tr '\\0' x"});
    EXPECT_EQ(r.output.size(), 3000000);
}

// The limit is 150 ms and the background subshell touches the marker after 0.4 s, so a marker
// found at the end means that only the direct child was killed.
TEST(Shell, TimeoutKillsTheChildAndWhatItStarted) {
    QTemporaryDir tmp;
    const QString marker = tmp.path() + "/late";
    QElapsedTimer t;
    t.start();
    // The grandchild would write the marker shortly after the timeout if the kill missed it.
    const auto r = detailedOffMain("/bin/sh", {"-c", "echo early; (sleep 0.4; touch \"$0\") & sleep 30", marker}, 150);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.output, "early\n");
    EXPECT_LT(t.elapsed(), 5000);
    // After a timeout run() gives nothing, whereas runDetailed() keeps what had arrived, "early\n"
    // above.
    EXPECT_EQ(runOffMain("/bin/sh", {"-c", "echo early; sleep 30"}, 150), "");
    // Give a missed grandchild the chance to show itself.
    detailedOffMain("/bin/sleep", {"0.5"});
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(Shell, StartDetachedLaunchesWithoutWaiting) {
    QTemporaryDir tmp;
    const QString marker = tmp.path() + "/detached";
    // Success means only that the child was launched. The marker appears some time later, so it is
    // polled for up to 5 seconds.
    ASSERT_TRUE(Shell::startDetached("/bin/sh", {"-c", "touch \"$0\"", marker}));
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(marker) && t.elapsed() < 5000) QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_FALSE(Shell::startDetached(tmp.path() + "/missing", {}));
}
