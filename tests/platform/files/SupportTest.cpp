#include "platform/files/Support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return st.st_mode & 07777;
}
} // namespace

TEST(Support, DirIsStablePrivateAndUnderDataHome) {
    const QString expected = qEnvironmentVariable("XDG_DATA_HOME") + "/Zorbel/Clips";
    const QString first = Support::dir("Clips");
    EXPECT_EQ(first, expected);
    EXPECT_EQ(Support::dir("Clips"), first);
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_EQ(modeOf(first), 0700);
    EXPECT_EQ(modeOf(QFileInfo(first).path()), 0700);
    EXPECT_EQ(Support::dir(""), qEnvironmentVariable("XDG_DATA_HOME") + "/Zorbel");
}

TEST(Support, NestedNameCreatesEveryLevelPrivate) {
    const QString path = Support::dir("Shelf/Converted");
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(modeOf(path), 0700);
    EXPECT_EQ(modeOf(QFileInfo(path).path()), 0700);
}

// Another path may make our folders first with the umask's bits (a whole path made at once, an
// older version): each is private again at the next use, and a link in our place is not followed.
TEST(Support, FoldersMadeWithOtherBitsBecomePrivate) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QTemporaryDir elsewhere;
    ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755);
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path()));
    const struct {
        const char* name;
        int made; // the mode it was made with before, -1 for a link to a folder elsewhere
    } cases[] = {{"Wide", 0755}, {"Open", 0777}, {"Shut", 0500}, {"Link", -1}};
    const QString root = tmp.path() + "/Zorbel";
    ASSERT_TRUE(QDir().mkpath(root));
    ::chmod(QFile::encodeName(root).constData(), 0755);
    for (const auto& c : cases) {
        const QString path = root + "/" + c.name;
        if (c.made < 0) {
            ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(path).constData()),
                      0);
        } else {
            ASSERT_TRUE(QDir().mkpath(path));
            ::chmod(QFile::encodeName(path).constData(), mode_t(c.made));
        }
        EXPECT_EQ(Support::dir(c.name), path);
        EXPECT_EQ(modeOf(root), 0700) << c.name;
        if (c.made < 0)
            EXPECT_EQ(modeOf(elsewhere.path()), 0755) << "the folder behind a link is not ours to change";
        else
            EXPECT_EQ(modeOf(path), 0700) << c.name;
    }
    qputenv("XDG_DATA_HOME", saved);
}

TEST(Support, RootOfAnotherHomeIgnoresThisUsersDataHome) {
    EXPECT_EQ(Support::root("/home/other"), "/home/other/.local/share/Zorbel");
    EXPECT_EQ(Support::root("/home/other/"), "/home/other/.local/share/Zorbel");
    EXPECT_EQ(Support::root(QDir::homePath()), qEnvironmentVariable("XDG_DATA_HOME") + "/Zorbel");
}

TEST(Support, RelativeOrMissingDataHomeFallsBackToHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(Support::root(QDir::homePath()), QDir::homePath() + "/.local/share/Zorbel");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Support::dir("Activity"), QDir::homePath() + "/.local/share/Zorbel/Activity");
    qputenv("XDG_DATA_HOME", saved);
}

TEST(Support, UncreatableFolderStillGivesThePath) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A plain file where the data folder should be: nothing can be created below it.
    QFile blocker(tmp.path() + "/share");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));
    const QString path = Support::dir("Clips");
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(path, blocker.fileName() + "/Zorbel/Clips");
    EXPECT_FALSE(QFileInfo(path).exists());
}
