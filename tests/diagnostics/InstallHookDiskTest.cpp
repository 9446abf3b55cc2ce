// `--install-hook` on a disk with no room left: the script already there stays whole, and the
// program says why and exits 1 rather than announcing a broken script.
#include "support/SmallDisk.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(InstallHookDisk, AFullDiskKeepsTheOldScriptAndExitsWithTheReason) {
    // SmallDisk reports why it could not be set up through `problem()`, and the test is then
    // skipped rather than failed.
    SmallDisk disk("size=256k,mode=0700");
    if (!disk.problem().empty()) GTEST_SKIP() << disk.problem();
    const QString home = disk.path();
    const QString script = home + "/.local/share/Zorbel/claude-hook.sh";
    const QByteArray older = "#!/bin/sh\nexit 0\n";
    writeFile(script, older);
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The folder needs its execute bit too, since without it the owner could not reach the script
    // inside.
    ASSERT_TRUE(
        QFile::setPermissions(QFileInfo(script).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Filling comes last, because writing the old script needs free room itself.
    disk.fill();

    // The runtime and temporary folders are elsewhere: only the data folder is full.
    QTemporaryDir elsewhere;
    QDir().mkpath(elsewhere.filePath("runtime"));
    QFile::setPermissions(elsewhere.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("HOME", home);
    // An inherited XDG variable would win over HOME, so each one is set and the run stays off the
    // real user's folders.
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_RUNTIME_DIR", elsewhere.filePath("runtime"));
    env.insert("TMPDIR", elsewhere.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + "/Lumbra", {"--install-hook"});
    ASSERT_TRUE(p.waitForStarted());
    // The limit is in milliseconds: 100 s instead of Qt's default of 30 s.
    ASSERT_TRUE(p.waitForFinished(100000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("Could not write") && err.contains("no space left")) << err.toStdString();
    QFile kept(script);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), older);
    // Hidden files are listed as well, so a half-written temporary file left beside the script
    // would fail the comparison.
    EXPECT_EQ(QDir(QFileInfo(script).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"claude-hook.sh"});
}
