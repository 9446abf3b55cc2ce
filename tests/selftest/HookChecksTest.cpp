// The self-test's agent hook checks run as the self-test runs them: all hold, under their names and
// in their order, and the private home they make is gone afterwards.
#include "selftest/CheckLists.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList privateHomes() { return QDir(QDir::tempPath()).entryList({"checkhome-*"}, QDir::Dirs | QDir::Hidden); }

TEST(HookChecks, HoldInTheirOrderAndLeaveNoHomeBehind) {
    // A temporary folder of the test's own, so homes other tests make meanwhile do not count.
    QTemporaryDir temp(QDir::tempPath() + "/hookchecks-XXXXXX");
    ASSERT_TRUE(temp.isValid());
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    ASSERT_EQ(QDir::tempPath(), temp.path());
    const QStringList before = privateHomes();
    QStringList names, lines;
    QList<Checks::Check> checks = Checks::hookBridgeChecks() + Checks::hookExchangeChecks();
    for (const Checks::Check& c : checks) names << c.name;
    EXPECT_EQ(names,
              (QStringList{"hook: describe Bash", "hook: path relative to the project", "hook: MCP tool",
                           "hook: always-allow echoes the rule", "hook: deny",
                           "hook: AskUserQuestion answered from the island",
                           "hook: the question island grows to fit wrapped text", "hook: (Recommended) becomes a tag",
                           "hook round trip", "hook with Lumbra closed prints nothing and exits 0"}));
    Checks::Recorder recorder([&](const QString& line) { lines << line; });
    for (const Checks::Check& c : checks) c.body(recorder);
    EXPECT_EQ(recorder.failures(), 0) << lines.join('\n').toStdString();
    EXPECT_EQ(recorder.outcomes(), 10);
    EXPECT_EQ(privateHomes(), before);
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}

} // namespace
