// The desktop's lockers are found on PATH in the order desktops try them, each with its fixed
// arguments, and an xsecurelock we start gets the shipped saver module unless one was chosen.
#include "platform/process/DesktopLockers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Puts a stub script into a folder under a locker's name. The mode is set last, once the content
// is written. A failed ASSERT leaves only this helper, and the calling test goes on.
void program(const QString& dir, const QString& name, QFile::Permissions mode) {
    QFile f(dir + '/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(mode);
}
// Gives each locker as one readable string, such as "i3lock -n". The folder is left out because
// temporary folders have a different name on each run.
QStringList summary(const QList<DesktopLockers::Locker>& lockers) {
    QStringList out;
    for (const DesktopLockers::Locker& l : lockers)
        out << QFileInfo(l.program).fileName() + (l.arguments.isEmpty() ? QString() : ' ' + l.arguments.join(' '));
    return out;
}
} // namespace

TEST(DesktopLockers, FoundOnPathInOrderWithTheirArguments) {
    QTemporaryDir a, b;
    const auto exe = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    program(a.path(), "i3lock", exe);
    program(a.path(), "xdg-screensaver", exe);
    program(b.path(), "light-locker-command", exe);
    program(b.path(), "xfce4-screensaver-command", exe);
    program(b.path(), "xsecurelock", QFile::ReadOwner | QFile::WriteOwner); // not executable
    struct Case {
        const char* what;
        QString path;
        QStringList expected;
    };
    // The first case shows that the order belongs to the lockers and not to the folders:
    // light-locker-command from the second folder comes before i3lock from the first. xsecurelock
    // appears in no case because its file lacks the execute bit.
    const Case cases[] = {
        {"all folders",
         a.path() + ':' + b.path(),
         {"xdg-screensaver lock", "light-locker-command -l", "xfce4-screensaver-command --lock", "i3lock -n"}},
        {"one folder", a.path(), {"xdg-screensaver lock", "i3lock -n"}},
        {"empty pieces are skipped",
         "::" + b.path() + ':',
         {"light-locker-command -l", "xfce4-screensaver-command --lock"}},
        {"no PATH", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(summary(DesktopLockers::installed(c.path)), c.expected) << c.what;
    EXPECT_EQ(DesktopLockers::installed(a.path()).first().name, "the desktop's screen locker");
}

TEST(DesktopLockers, XsecurelockGetsTheShippedSaverUnlessOneIsChosen) {
    QTemporaryDir dir;
    program(dir.path(), "xsecurelock", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Empty when no module is found, and then there is nothing to compare with, so the test is
    // skipped.
    const QString saver = DesktopLockers::saverModule();
    if (saver.isEmpty()) GTEST_SKIP() << "the saver module is not built beside the tests";
    EXPECT_EQ(QFileInfo(saver).fileName(), "lumbra-lock-saver");
    {
        // Relies on XSECURELOCK_SAVER being unset in the test's own environment, since a value
        // there would count as the user's choice.
        const QList<DesktopLockers::Locker> found = DesktopLockers::installed(dir.path());
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].environment.value("XSECURELOCK_SAVER"), saver);
    }
    qputenv("XSECURELOCK_SAVER", "saver_blank");
    const QList<DesktopLockers::Locker> found = DesktopLockers::installed(dir.path());
    // Cleared before the checks, because a failing ASSERT returns at once and would leave the
    // variable set for later tests.
    qunsetenv("XSECURELOCK_SAVER");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].environment.value("XSECURELOCK_SAVER"), "saver_blank") << "the user's choice is kept";
}

TEST(DesktopLockers, StartsWithoutAShell) {
    QTemporaryDir dir;
    // A name a shell would act on must reach the program as one plain argument.
    const QString marker = dir.filePath("ran");
    QFile f(dir.filePath("i3lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script records its argument count and first argument, so "1:; touch ..." means the text
    // arrived whole. Had a shell read it, the semicolon would have ended one command and touch
    // would have created the "injected" file.
    f.write("#!/bin/sh\nprintf '%s' \"$#:$1\" > '" + marker.toUtf8() + "'\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // value(0) gives a default Locker when nothing was found, which the next check catches, where
    // indexing an empty list would be invalid.
    DesktopLockers::Locker l = DesktopLockers::installed(dir.path()).value(0);
    ASSERT_FALSE(l.program.isEmpty());
    l.arguments = {"; touch " + dir.filePath("injected")};
    qint64 pid = 0;
    ASSERT_TRUE(DesktopLockers::start(l, &pid));
    EXPECT_GT(pid, 0);
    // start() returns without waiting for the script. The redirection creates the marker before
    // printf fills it, so the test waits for content and not just for the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(marker).size() > 0; }, 10000));
    QFile out(marker);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), "1:; touch " + dir.filePath("injected").toUtf8());
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
    // The same locker with a program that does not exist: the failure is reported by the return
    // value, and the process id may be left out.
    l.program = dir.filePath("missing");
    EXPECT_FALSE(DesktopLockers::start(l));
}
