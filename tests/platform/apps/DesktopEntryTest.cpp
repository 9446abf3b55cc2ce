// The desktop entry that registers the "lumbra" URL scheme, and the script that installs it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The literals are joined while compiling, so LUMBRA_SOURCE_DIR must be defined as a string
// literal.
const QString kScript = QStringLiteral(LUMBRA_SOURCE_DIR "/tools/install-desktop-entry");
const QString kTemplate = QStringLiteral(LUMBRA_SOURCE_DIR "/packaging/lumbra.desktop");

// Gives an empty list for a file that cannot be opened, the same as for an empty one. Blank lines
// are dropped, so an index here is not a line number.
QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList linesStarting(const QStringList& lines, const QString& prefix) {
    QStringList found;
    for (const QString& l : lines)
        if (l.startsWith(prefix)) found << l;
    return found;
}

// Makes the missing parent folders as well. The file is closed before its permissions are set, so
// the whole body is written out by the time the script can be run.
bool writeExecutable(const QString& path, const QByteArray& body) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(body);
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

struct Install {
    int exitCode;
    QString out;
};
// Runs the install script through /bin/sh and returns its exit code and standard output. extraPath
// goes in front of PATH, so that tools placed there are found before the system's own. The exit
// code is -1 when the script did not start, took longer than 20 seconds or crashed.
Install install(const QString& program, const QString& extraPath = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!extraPath.isEmpty()) env.insert("PATH", extraPath + ":" + env.value("PATH"));
    p.setProcessEnvironment(env);
    p.start("/bin/sh", {kScript, program});
    if (!p.waitForFinished(20000)) return {-1, {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput())};
}

QString installedEntry() { return qEnvironmentVariable("XDG_DATA_HOME") + "/applications/lumbra.desktop"; }

} // namespace

TEST(DesktopEntry, TemplateRegistersTheScheme) {
    const QStringList lines = linesOf(kTemplate);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "[Desktop Entry]");
    for (const char* line : {"Type=Application", "Name=Lumbra", "Exec=Lumbra %u", "NoDisplay=false",
                             "Categories=Utility;", "MimeType=x-scheme-handler/lumbra;"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

TEST(DesktopEntry, InstallPointsExecAtTheProgramAndSurvivesFailingTools) {
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/bin/Lumbra";
    ASSERT_TRUE(writeExecutable(program, "#!/bin/sh\n"));
    // Stand-ins for the desktop tools that note their call and then fail.
    const QString log = tmp.path() + "/calls";
    // Each call leaves one line, the tool's name without its folder and then its arguments, so the
    // log gives both what was called and in which order.
    const QByteArray fake = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" + QFile::encodeName(log) + "'\nexit 1\n";
    ASSERT_TRUE(writeExecutable(tmp.path() + "/tools/update-desktop-database", fake));
    ASSERT_TRUE(writeExecutable(tmp.path() + "/tools/xdg-mime", fake));

    const Install r = install(program, tmp.path() + "/tools");
    // Both tools ended with 1, yet the installation still counts as done.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, installedEntry() + "\n");
    const QStringList lines = linesOf(installedEntry());
    EXPECT_EQ(linesStarting(lines, "Exec="), QStringList{"Exec=" + program + " %u"});
    // Named again for TryExec, so the entry drops out once that program is gone.
    EXPECT_EQ(linesStarting(lines, "TryExec="), QStringList{"TryExec=" + program});
    EXPECT_TRUE(lines.contains("MimeType=x-scheme-handler/lumbra;"));
    // The second line being there shows that the first tool's failure did not keep the other from
    // being called.
    const QStringList calls = linesOf(log);
    EXPECT_EQ(calls, QStringList({"update-desktop-database " + QFileInfo(installedEntry()).path(),
                                  "xdg-mime default lumbra.desktop x-scheme-handler/lumbra"}));
    // Nothing half-written is left beside the entry.
    EXPECT_EQ(QDir(QFileInfo(installedEntry()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"lumbra.desktop"});
}

TEST(DesktopEntry, ReservedCharactersInTheProgramPathAreQuoted) {
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/My Apps/Lum$bra%1\"x`";
    ASSERT_TRUE(writeExecutable(program, "#!/bin/sh\n"));
    ASSERT_EQ(install(program).exitCode, 0);
    // Two layers of escaping add up. Inside the quoted argument $, " and ` each take a backslash,
    // and the file's own string rule then doubles that backslash, while % is written %%. So
    // Lum$bra%1 stands in the file as Lum\\$bra%%1.
    const QString expected = "Exec=\"" + tmp.path() + "/My Apps/Lum\\\\$bra%%1\\\\\"x\\\\`\" %u";
    EXPECT_EQ(linesStarting(linesOf(installedEntry()), "Exec="), QStringList{expected});
    // TryExec is a plain string: only a backslash would be escaped, % and quotes stay.
    EXPECT_EQ(linesStarting(linesOf(installedEntry()), "TryExec="), QStringList{"TryExec=" + program});
}

TEST(DesktopEntry, RefusesWhatIsNoExecutable) {
    QTemporaryDir tmp;
    // Exists, but is created without permission to execute, unlike the files made by
    // writeExecutable.
    QFile plain(tmp.path() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_NE(install(tmp.path() + "/missing").exitCode, 0);
    EXPECT_NE(install(plain.fileName()).exitCode, 0);
    EXPECT_NE(install(tmp.path() + "/line\nbreak").exitCode, 0);
    // A refusal has to come before anything is written: after three failed runs there is still no
    // entry.
    EXPECT_FALSE(QFile::exists(installedEntry()));
}
