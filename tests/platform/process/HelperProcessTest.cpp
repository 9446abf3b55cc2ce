// A child's first output: cut at the byte limit or the time limit, and the child always ended and
// reaped before the answer comes.
#include "platform/process/HelperProcess.h"

#include "support/OffMain.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

// Whether a process of that id still exists (a zombie that nobody reaped counts).
bool exists(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH); }

} // namespace

TEST(HelperProcess, FirstOutputStopsAtTheByteOrTimeLimitAndReapsTheChild) {
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("pid");
    struct Case {
        const char* name;
        QString script;
        qsizetype maxBytes;
        int timeoutMs;
        QByteArray output;
    };
    // Each child writes its process id first; exec keeps it, so that is the process to end.
    const QString pid = "echo $$ > '" + pidFile + "'; ";
    const Case cases[] = {
        {"ends by itself", pid + "printf 'hello\\n'", 4096, 20000, "hello\n"},
        {"streams past the limit", pid + "exec yes abc", 4096, 20000, QByteArray("abc\n").repeated(1024)},
        {"a short limit", pid + "exec yes abc", 6, 20000, "abc\nab"},
        {"goes quiet", pid + "printf '{}\\n'; exec sleep 60", 4096, 300, "{}\n"},
        {"says nothing", pid + "exec sleep 60", 4096, 300, ""},
        {"ignores the polite ending", pid + "trap '' TERM; printf x; exec sleep 60", 4096, 300, "x"},
        {"closes its output and stays", pid + "printf y; exec sleep 60 >&-", 4096, 20000, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pidFile);
        const HelperProcess::Launch launch{"/bin/sh", {"-c", c.script}, QProcessEnvironment::systemEnvironment()};
        const QByteArray out = offMain([&] { return HelperProcess::firstOutput(launch, c.maxBytes, c.timeoutMs); });
        EXPECT_EQ(out, c.output);
        QFile f(pidFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const qint64 child = f.readAll().trimmed().toLongLong();
        EXPECT_FALSE(exists(child)) << "process " << child << " is still there";
    }
}

TEST(HelperProcess, FirstOutputOfAProgramThatCannotStartIsEmpty) {
    const HelperProcess::Launch launch{"/nonexistent/program", {}, QProcessEnvironment::systemEnvironment()};
    EXPECT_TRUE(offMain([&] { return HelperProcess::firstOutput(launch, 4096, 1000); }).isEmpty());
}
