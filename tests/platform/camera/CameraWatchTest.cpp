// The camera watch: opens and closes of a watched device (by us and by a child), only the devices
// of the pattern watched, devices that come later or become readable.
#include "platform/camera/CameraWatch.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct Folder {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.path() + '/' + name; }
};

// Opens and closes a file, as a program taking a camera and giving it back.
void openAndClose(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    f.close();
}

} // namespace

TEST(CameraWatch, AnOpenAndACloseOfAWatchedDeviceAreReported) {
    Folder folder;
    writeFile(folder.path("video0"), "");
    writeFile(folder.path("null"), "");
    CameraWatch watch(folder.path("video*"));
    ASSERT_TRUE(watch.active());
    EXPECT_EQ(watch.watched(), QStringList{"video0"});
    QSignalSpy touched(&watch, &CameraWatch::touched);

    openAndClose(folder.path("video0"));
    EXPECT_TRUE(touched.wait(5000));

    // A child's open and its end (the kernel closes what it held).
    touched.clear();
    QProcess child;
    child.start("/bin/sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", folder.path("video0")});
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(child.waitForReadyRead(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !touched.isEmpty(); }, 5000)) << "the child's open";
    touched.clear();
    child.kill();
    child.waitForFinished(5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !touched.isEmpty(); }, 5000)) << "the child's end";
}

TEST(CameraWatch, ACameraPluggedInLaterIsWatchedAndOneRemovedIsLetGo) {
    Folder folder;
    CameraWatch watch(folder.path("video*"));
    ASSERT_TRUE(watch.active());
    EXPECT_TRUE(watch.watched().isEmpty());
    QSignalSpy touched(&watch, &CameraWatch::touched);

    writeFile(folder.path("video2"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.watched() == QStringList{"video2"}; }, 5000));
    EXPECT_FALSE(touched.isEmpty()) << "a new camera prompts a look";

    touched.clear();
    openAndClose(folder.path("video2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !touched.isEmpty(); }, 5000));

    ASSERT_TRUE(QFile::remove(folder.path("video2")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.watched().isEmpty(); }, 5000));
}

// Permissions granted to a camera after it appeared (as a seat's access rules do) make it watched.
TEST(CameraWatch, ADeviceThatBecomesReadableIsWatched) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Folder folder;
    writeFile(folder.path("video0"), "");
    ASSERT_TRUE(QFile::setPermissions(folder.path("video0"), QFile::WriteOwner));
    CameraWatch watch(folder.path("video*"));
    ASSERT_TRUE(watch.active());
    EXPECT_TRUE(watch.watched().isEmpty());
    ASSERT_TRUE(QFile::setPermissions(folder.path("video0"), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.watched() == QStringList{"video0"}; }, 5000));
}

TEST(CameraWatch, AFolderThatDoesNotExistLeavesTheCallerToLook) {
    Folder folder;
    CameraWatch watch(folder.path("missing/video*"));
    EXPECT_FALSE(watch.active());
}
