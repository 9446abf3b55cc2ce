// The command-line modes run as the program runs them: the built Lumbra in a child process with a
// home of its own and no display.
#include "diagnostics/Snapshot.h"
#include "scenes/SceneLists.h"
#include "support/OffMain.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a child process left behind. A status of -1 means that it never started, crashed or was
// killed after the time limit, so it cannot pass for a normal exit code.
struct Outcome {
    bool started = false;
    int status = -1;
    QString out;
    QString err;
};

// Gives each test a fresh home, since gtest builds a new fixture object per test and QTemporaryDir
// removes the folder with it. Files written by one launch are still there for the next launch in
// the same test, which the hook test relies on.
class DiagnosticModes : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so no mode is launched
        // without a usable home.
        ASSERT_TRUE(home.isValid());
        for (const char* sub : {".config", ".local/share", ".cache", "runtime", "tmp"})
            QDir().mkpath(home.filePath(sub));
        // A runtime folder open to others would make Qt fall back to one in TMPDIR.
        QFile::setPermissions(home.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The program is looked up beside the running test binary, so both have to be built into the
    // same folder.
    QString program() const { return QCoreApplication::applicationDirPath() + "/Lumbra"; }

    Outcome launch(const QStringList& args, const QStringList& extra = {}) {
        return launchCopy(program(), args, extra);
    }

    // Starts any copy of the program in the fixture's home and waits for its end. The extra pairs
    // go in first and the fixed settings after them, so an extra pair cannot bring back a display
    // or redirect the home folders.
    Outcome launchCopy(const QString& exe, const QStringList& args, const QStringList& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the first '=' separates name from value: "A=b=c" sets A to "b=c".
        for (const QString& pair : extra) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.insert("TMPDIR", home.filePath("tmp"));
        // The lambda owns copies of its inputs, and the QProcess is created, waited for and read
        // inside it, so the process object never crosses threads. The blocking waits need no event
        // loop.
        return offMain([exe, args, env] {
            Outcome o;
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(exe, args);
            o.started = p.waitForStarted();
            if (!o.started) return o;
            // Gives the child end of input at once, so a mode that reads stdin cannot hang waiting
            // for it.
            p.closeWriteChannel();
            // The limit is 100 seconds. After kill() a second wait collects the ended process, and
            // the exit then counts as a crash, which makes the status -1; output printed up to
            // then is still read below.
            if (!p.waitForFinished(100000)) {
                p.kill();
                p.waitForFinished();
            }
            o.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
            o.out = QString::fromUtf8(p.readAllStandardOutput());
            o.err = QString::fromUtf8(p.readAllStandardError());
            return o;
        });
    }

    QTemporaryDir home;
};

} // namespace

namespace {
const QString kHelperNote = "(skipped the Now Playing helper check: the ZorbelMedia library is not beside the program)";
const QString kSensorNote = "(skipped the live temperature check: no temperature sensor)";
const QString kSpaceNote = "(skipped the lock-screen space check: X11 has no window-server spaces)";

// Only notes, each once, then the closing line.
void onlyNotes(const QString& out, const QStringList& allowed) {
    // Blank lines are dropped before the check for an empty list, which protects takeLast(). That
    // call also removes the closing line, so only notes remain for the loop.
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeLast(), "All checks passed");
    for (const QString& line : lines) EXPECT_TRUE(allowed.contains(line)) << line.toStdString();
    // removeDuplicates() returns how many entries it removed: a note printed twice gives 1 and
    // fails.
    EXPECT_EQ(lines.removeDuplicates(), 0);
}
} // namespace

// Beside its helper library, on a session bus of its own: the helper check runs.
TEST_F(DiagnosticModes, SelfTestPassesHeadless) {
    // Set up before launch(), because the child's environment is copied from this process at that
    // moment.
    PrivateBus bus;
    LUMBRA_REQUIRE_PRIVATE_BUS(bus);
    const Outcome o = launch({"--self-test"});
    ASSERT_TRUE(o.started) << program().toStdString();
    EXPECT_EQ(o.status, 0) << o.out.toStdString();
    EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
    // The helper note is missing from the allowed list, so a skipped helper check fails the test.
    // The sensor note may appear or not, depending on the machine, while the space note is
    // required by the next line.
    onlyNotes(o.out, {kSensorNote, kSpaceNote});
    EXPECT_TRUE(o.out.contains(kSpaceNote));
    // Nothing of the run is left behind.
    EXPECT_TRUE(QDir(home.filePath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(QFile::exists(home.filePath(".config/Lumbra/Lumbra.conf")));
}

// A copy of the program without the library beside it (or in its lib folder) notes the helper
// check in its place and still passes. The copy carries its engine modules, as an installed copy does.
TEST_F(DiagnosticModes, SelfTestOfACopyWithoutItsLibraryNotesTheHelper) {
    // The copy sits in its own bin folder under the home, away from the build folder where the
    // library would be found.
    const QString copy = home.filePath("bin/Lumbra");
    QDir().mkpath(home.filePath("bin/lumbra-modules"));
    ASSERT_TRUE(QFile::copy(program(), copy));
    const QDir modules(QFileInfo(program()).dir().filePath("lumbra-modules"));
    for (const QString& name : modules.entryList({"*.so"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(modules.filePath(name), home.filePath("bin/lumbra-modules/" + name)));
    const Outcome o = launchCopy(copy, {"--self-test"});
    ASSERT_TRUE(o.started);
    EXPECT_EQ(o.status, 0) << o.out.toStdString();
    // Here the helper note is allowed, and the line below insists on it, so a run that left the
    // check out silently would fail.
    onlyNotes(o.out, {kHelperNote, kSensorNote, kSpaceNote});
    EXPECT_TRUE(o.out.contains(kHelperNote));
}

TEST_F(DiagnosticModes, SnapshotRendersTheMatchingScenes) {
    const QString out = home.filePath("shots");
    const Outcome o = launch({"--snapshot", out, "0"});
    ASSERT_TRUE(o.started) << program().toStdString();
    EXPECT_EQ(o.status, 0) << o.err.toStdString();

    // The expected scenes come from the same selector and filter that the child was given, so a
    // new matching scene needs no change here. The list must not be empty, or an empty output
    // folder would satisfy the comparison.
    const QList<Snapshot::Scene> expected = Snapshot::select(Snapshot::scenes(), QString("0"));
    ASSERT_FALSE(expected.isEmpty());
    QStringList files = QDir(out).entryList({"*.png"}, QDir::Files, QDir::Name);
    QStringList names;
    for (const Snapshot::Scene& s : expected) names << s.name + ".png";
    // The scenes come in table order but the folder listing is sorted by name, so both sides need
    // the same order.
    names.sort();
    EXPECT_EQ(files, names);
    for (const QString& name : names) {
        const QImage image(QDir(out).filePath(name));
        EXPECT_EQ(image.size(), QSize(1000, 640)) << name.toStdString();
        EXPECT_FALSE(Snapshot::isFlat(image)) << name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(home.filePath(".config/Lumbra/Lumbra.conf")));
}

TEST_F(DiagnosticModes, SnapshotSettingsRendersTheElevenPanesThroughTheSettingsWindow) {
    const QString out = home.filePath("shots");
    const Outcome o = launch({"--snapshot", out, "settings"});
    ASSERT_TRUE(o.started);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QStringList expected;
    for (const char* id : {"general", "behavior", "appearance", "tabs", "home", "nowPlaying", "clipboard", "battery",
                           "allTools", "permissions", "about"})
        expected << QString("50-settings-%1.png").arg(id);
    // Without a name filter, a stray file of another kind in the folder also fails the comparison.
    QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    expected.sort();
    EXPECT_EQ(files, expected);
    QImage first;
    for (const QString& name : files) {
        const QImage image(QDir(out).filePath(name));
        // The window's content as it first opens.
        EXPECT_EQ(image.size(), QSize(700, 697)) << name.toStdString();
        EXPECT_FALSE(Snapshot::isFlat(image)) << name.toStdString();
        // The first file by name, the "about" pane, becomes the reference and the other ten must
        // differ from it. If the window never changed panes, the second image would already fail.
        if (first.isNull())
            first = image;
        else
            EXPECT_NE(image, first) << name.toStdString() << " shows the same as " << files.first().toStdString();
    }
    EXPECT_FALSE(QFile::exists(home.filePath(".config/Lumbra/Lumbra.conf")));
}

TEST_F(DiagnosticModes, SnapshotWithAnUnmatchedPrefixWritesNothing) {
    const QString out = home.filePath("shots");
    // The pane files start with "50-settings", but that text selects nothing as an argument; the
    // panes answer to the word "settings". A filter without a match is no error: the status is 0
    // and the folder is still created.
    const Outcome o = launch({"--snapshot", out, "50-settings"});
    ASSERT_TRUE(o.started);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(QDir(out).exists());
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

TEST_F(DiagnosticModes, HardwareCheckWritesItsReportWithoutDisplayOrSoundServer) {
    const QString file = home.filePath("report.txt");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // If the report were appended instead of replacing the file, this text would come first and
    // break the exact comparison below.
    old.write("an older, longer report that must not survive\n\n\n\n\n\n\n\n");
    old.close();

    // The socket path lies in the fresh home and nothing creates it, so a PulseAudio client finds
    // no server even when the machine runs one.
    const Outcome o = launch({"--hardware-check", file}, {"PULSE_SERVER=unix:" + home.filePath("no-such-socket")});
    ASSERT_TRUE(o.started);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The whole file is compared, so a changed label, line order or number format has to be
    // changed here too.
    EXPECT_EQ(QString::fromUtf8(in.readAll()), "audio tap: failed, loudest band: 0.0\n"
                                               "accessibility: false\n"
                                               "input monitoring: false\n"
                                               "key tap: refused\n"
                                               "output: Output (transport 0)\n"
                                               "mute main: none, left: none, right: none\n"
                                               "volume: 0.0, muted: false\n");
}

TEST_F(DiagnosticModes, ModesNotBuiltYetSaySoWithTheirOwnStatus) {
    enum Where { Out, Err, Report };
    // One launch and where its words are expected: on stdout, on stderr or in the report file. The
    // text in says only has to occur somewhere in them.
    struct Case {
        const char* name;
        QStringList args;
        int status;
        Where where;
        QString says;
    };
    const QString report = home.filePath("probe.txt");
    const QString unwritable = home.filePath("no-such-folder/probe.txt");
    const QList<Case> cases{
        // Built now; without a sign-in it says where it looked, with the same status.
        {"limits check without a sign-in",
         {"--limits-check"},
         0,
         Out,
         "No Claude Code sign-in readable in ~/.claude/.credentials.json\n"},
        // A machine with a camera writes the table's header instead.
        {"face probe", {"--face-probe", report, "0"}, 0, Report, "no camera"},
        {"face probe into a missing folder", {"--face-probe", unwritable, "0"}, 1, Err, "Could not write"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failures inside the loop, which would otherwise look alike for
        // all three cases.
        SCOPED_TRACE(c.name);
        const Outcome o = launch(c.args);
        ASSERT_TRUE(o.started);
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        QString words = c.where == Out ? o.out : o.err;
        if (c.where == Report) {
            QFile in(report);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            words = QString::fromUtf8(in.readAll());
        }
        // The status has been checked by now, so a machine with a camera skips only the search for
        // "no camera".
        if (c.where == Report && words.startsWith("t faces enroll prev first yaw,pitch\n")) continue;
        EXPECT_TRUE(words.contains(c.says)) << words.toStdString();
    }
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(DiagnosticModes, InstallHookWritesThePrivateScriptAndPrintsWhereOnlyWhenWritten) {
    // Follows from the XDG_DATA_HOME that launchCopy() sets; a change there moves this path.
    const QString path = home.filePath(".local/share/Zorbel/claude-hook.sh");
    const Outcome o = launch({"--install-hook"});
    ASSERT_TRUE(o.started);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    // Stdout must hold the path and a newline, nothing else.
    EXPECT_EQ(o.out, path + "\n");
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().startsWith("#!/bin/sh\n"));
    // The mask keeps the owner, group and other bits and leaves out Qt's separate bits for the
    // current user (0x0700). A file with mode 0700 owned by the tester reads as 0x7700 and becomes
    // 0x7000, the three owner flags; one group or other bit would fail.
    EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QFileInfo(home.filePath(".local/share/Zorbel")).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A folder in the script's place: nothing is written, so no path is announced.
    QFile::remove(path);
    // The extra subfolder keeps the folder from being empty, so neither opening the path for
    // writing nor renaming a file onto it can succeed.
    ASSERT_TRUE(QDir().mkpath(path + "/blocked"));
    const Outcome blocked = launch({"--install-hook"});
    ASSERT_TRUE(blocked.started);
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(blocked.out.isEmpty()) << blocked.out.toStdString();
    EXPECT_TRUE(blocked.err.contains("Could not write")) << blocked.err.toStdString();
}
