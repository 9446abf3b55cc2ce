// The /proc process list and the guarded SIGTERM.
#include "platform/system/Processes.h"

#include "support/OffMain.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

std::unique_ptr<QProcess> child(const QString& program, const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->start(program, args);
    EXPECT_TRUE(p->waitForStarted(5000));
    return p;
}

std::optional<Processes::Process> find(const QList<Processes::Process>& all, qint64 pid) {
    for (const auto& p : all)
        if (p.pid == pid) return p;
    return std::nullopt;
}

// A /proc entry: its stat line with `ticks` of user time, started at `start`, and how often it was
// switched in, in the one-line schedstat, the longer status, or neither.
enum class Switches { Schedstat, Status, None };
void writeProcess(const QString& root, qint32 pid, const char* comm, quint64 ticks, quint64 start, quint64 switches,
                  Switches where = Switches::Schedstat) {
    const QString dir = root + '/' + QString::number(pid);
    writeFile(dir + "/stat", QByteArray::number(pid) + " (" + comm + ") S 1 1 1 0 -1 4194560 0 0 0 0 " +
                                 QByteArray::number(ticks) + " 0 0 0 20 0 1 0 " + QByteArray::number(start) +
                                 " 1000000 256 0 0 0 0 0 0 0 0 0 0 0 0 17 0 0 0 0 0 0");
    writeFile(dir + "/cmdline", QByteArray("/usr/bin/") + comm + '\0');
    QFile::remove(dir + "/schedstat");
    QFile::remove(dir + "/status");
    if (where == Switches::Schedstat)
        writeFile(dir + "/schedstat", "123456 7890 " + QByteArray::number(switches) + "\n");
    if (where == Switches::Status)
        writeFile(dir + "/status", "Name:\t" + QByteArray(comm) + "\nState:\tS (sleeping)\nvoluntary_ctxt_switches:\t" +
                                       QByteArray::number(switches - 1) + "\nnonvoluntary_ctxt_switches:\t1\n");
}

} // namespace

TEST(Processes, StatLines) {
    const auto s = Processes::parseStat(
        "4242 (my (odd) prog) S 1 4242 4242 0 -1 4194560 500 0 0 0 120 30 0 0 20 0 1 0 98765 10000000 2560 "
        "18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->comm, "my (odd) prog");
    EXPECT_EQ(s->ticks, 150u);
    EXPECT_EQ(s->startTime, 98765u);
    EXPECT_EQ(s->rssPages, 2560);
    EXPECT_FALSE(s->kernelThread);
    const auto k = Processes::parseStat("2 (kthreadd) S 0 0 0 0 -1 2129984 0 0 0 0 0 0 0 0 20 0 1 0 5 0 0 "
                                        "18446744073709551615 0 0 0 0 0 0 0 2147483647 0 0 0 0 17 1 0 0 0 0 0");
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->kernelThread);
    EXPECT_FALSE(Processes::parseStat("4242 (short) S 1 2 3"));
    EXPECT_FALSE(Processes::parseStat("no parentheses at all"));
}

TEST(Processes, DisplayNames) {
    const std::tuple<const char*, QByteArray, const char*> cases[] = {
        {"bash", QByteArray("/bin/bash\0-l\0", 13), "bash"},
        // the kernel keeps 15 characters; the command line has the rest
        {"gnome-terminal-", QByteArray("/usr/libexec/gnome-terminal-server\0", 35), "gnome-terminal-server"},
        {"Web Content", QByteArray("/usr/lib/firefox/firefox-bin\0", 29), "Web Content"},
        {"kworker/0:1", QByteArray(), "kworker/0:1"},
        // a title rewritten into the first argument keeps only the program
        {"chromium-browse", QByteArray("/usr/lib/chromium/chromium-browser --type=renderer\0", 51), "chromium-browser"},
        {"abcdefghijklmno", QByteArray("/opt/other\0", 11), "abcdefghijklmno"},
    };
    for (const auto& [comm, cmdline, name] : cases) EXPECT_EQ(Processes::displayName(comm, cmdline), name) << comm;
}

// A busy child shows its load measured over the interval; a sleeping one shows none. On a busy
// machine the loop gets only its share of a core, so "busy" is well above idle, not near 100 %.
TEST(Processes, ProcessorUseIsMeasuredOverTheInterval) {
    auto busy = child("/bin/sh", {"-c", "while :; do :; done"});
    auto idle = child("/bin/sleep", {"30"});
    const auto all = offMain([] { return Processes::sample(300); });
    const auto b = find(all, busy->processId());
    const auto i = find(all, idle->processId());
    ASSERT_TRUE(b && i);
    // A loaded machine gives the busy loop less than a core; it still stands far above the sleeper.
    EXPECT_GT(b->cpu, 10);
    EXPECT_GT(b->cpu, 4 * i->cpu + 5);
    EXPECT_LT(i->cpu, 2);
    EXPECT_EQ(i->name, "sleep");
    EXPECT_GT(i->memMB, 0);
    EXPECT_EQ(i->startTime, Processes::startTime(qint32(idle->processId())));
    // Kernel threads are no program to quit.
    if (Processes::command(2) == "kthreadd") EXPECT_FALSE(find(all, 2));
    busy->kill();
    idle->kill();
    busy->waitForFinished();
    idle->waitForFinished();
}

// Wake-ups are the switches between two readings over the seconds between them, read only when
// asked for; a process that started in between counts all of its own.
TEST(Processes, WakeupsAreCountedBetweenTwoReadings) {
    QTemporaryDir root;
    const QString r = root.path();
    writeProcess(r, 10, "steady", 100, 50, 1000);
    writeProcess(r, 11, "chatty", 100, 50, 1000, Switches::Status);
    writeProcess(r, 12, "unknown", 100, 50, 0, Switches::None);
    writeProcess(r, 13, "restarted", 100, 50, 5000);
    const Processes::Readings before = Processes::readAll(r, true);
    EXPECT_TRUE(Processes::readAll(r, false).value(10).switches == std::nullopt) << "not read unless asked";
    writeProcess(r, 10, "steady", 150, 50, 1010);
    writeProcess(r, 11, "chatty", 102, 50, 1800, Switches::Status);
    writeProcess(r, 12, "unknown", 100, 50, 0, Switches::None);
    writeProcess(r, 13, "restarted", 1, 70, 30);
    writeProcess(r, 14, "newcomer", 0, 80, 40);
    const auto all = Processes::between(before, Processes::readAll(r, true), 2.0);
    const std::tuple<qint32, std::optional<double>> cases[] = {
        {10, 5.0}, {11, 400.0}, {12, std::nullopt}, {13, 15.0}, {14, 20.0},
    };
    for (const auto& [pid, wakeups] : cases) {
        const auto p = find(all, pid);
        ASSERT_TRUE(p) << pid;
        EXPECT_EQ(p->wakeups, wakeups) << pid;
    }
    EXPECT_DOUBLE_EQ(find(all, 10)->cpu, 50.0 / double(sysconf(_SC_CLK_TCK)) / 2.0 * 100);
}

TEST(Processes, SwitchCountsOfHostileLines) {
    const std::pair<QByteArray, std::optional<quint64>> schedstat[] = {
        {"123 456 789\n", 789},  {"1 2", std::nullopt},    {"", std::nullopt},
        {"1 2 x", std::nullopt}, {"1 2 -5", std::nullopt}, {"1 2 99999999999999999999999", std::nullopt},
    };
    for (const auto& [line, n] : schedstat) EXPECT_EQ(Processes::parseSchedstat(line), n) << line.constData();
    const std::pair<QByteArray, std::optional<quint64>> status[] = {
        {"voluntary_ctxt_switches:\t7\nnonvoluntary_ctxt_switches:\t3\n", 10},
        {"voluntary_ctxt_switches:\t7\n", std::nullopt},
        {"voluntary_ctxt_switches:\tseven\nnonvoluntary_ctxt_switches:\t3\n", std::nullopt},
        {"Name:\tx\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, n] : status) EXPECT_EQ(Processes::parseStatusSwitches(text), n) << text.constData();
}

TEST(Processes, KillGuard) {
    const std::pair<qint32, Processes::Outcome> cases[] = {
        {0, Processes::Outcome::Refused},  // the whole process group
        {-1, Processes::Outcome::Refused}, // every process we may signal
        {-4242, Processes::Outcome::Refused},
        {1, Processes::Outcome::Refused}, // init
        {qint32(getpid()), Processes::Outcome::Own},
        {4242, Processes::Outcome::Sent},
    };
    for (const auto& [pid, outcome] : cases) EXPECT_EQ(Processes::guard(pid), outcome) << pid;
    // Refused ones never reach /proc or kill.
    for (const qint32 pid : {0, -1, 1})
        EXPECT_EQ(offMain([pid] { return Processes::terminate(pid, 0); }), Processes::Outcome::Refused);
    EXPECT_EQ(offMain([] { return Processes::terminate(qint32(getpid()), 0); }), Processes::Outcome::Own);
}

TEST(Processes, TerminateOnlyTheListedProcess) {
    auto sleeper = child("/bin/sleep", {"30"});
    const qint32 pid = qint32(sleeper->processId());
    const auto start = Processes::startTime(pid);
    ASSERT_TRUE(start);
    // Another process with that pid (a different start time) is left alone.
    EXPECT_EQ(offMain([&] { return Processes::terminate(pid, *start + 1); }), Processes::Outcome::Gone);
    EXPECT_FALSE(sleeper->waitForFinished(200));
    EXPECT_EQ(sleeper->state(), QProcess::Running);

    EXPECT_EQ(offMain([&] { return Processes::terminate(pid, *start); }), Processes::Outcome::Sent);
    // The end may already have been seen while the result came back.
    ASSERT_TRUE(sleeper->state() == QProcess::NotRunning || sleeper->waitForFinished(5000));
    EXPECT_EQ(sleeper->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Processes::startTime(pid), std::nullopt);
    EXPECT_EQ(offMain([&] { return Processes::terminate(pid, *start); }), Processes::Outcome::Gone);
}
