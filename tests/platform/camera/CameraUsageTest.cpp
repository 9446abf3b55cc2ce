// Which processes hold a camera, read from a made-up /proc tree and from a real child process.
#include "platform/camera/CameraUsage.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Link {
    const char* path; // under the proc root
    const char* target;
};

} // namespace

TEST(CameraUsage, FindsTheProcessesWhoseOpenFilesNameAVideoDevice) {
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    const Link links[] = {
        {"1234/fd/3", "/dev/video0"},      // held
        {"1234/fd/4", "/dev/video1"},      // the same process twice counts once
        {"555/fd/0", "/dev/null"},         // no camera
        {"555/fd/1", "socket:[4242]"},     // not a path at all
        {"77/fd/5", "/dev/video0"},        // our own process
        {"self/fd/3", "/dev/video0"},      // not a pid
        {"808/fd/9", "/dev/video12"},      // held, two digits
        {"909/fd/2", "/dev/v4l/video0"},   // another folder is not the pattern
        {"910/fd/2", "/dev/video0/extra"}, // "*" stays inside the folder
        {"0/fd/1", "/dev/video0"},         // no process has pid 0
    };
    for (const Link& l : links) {
        const QString path = proc.path() + '/' + l.path;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::link(QString::fromUtf8(l.target), path)) << l.path;
    }
    // Entries that cannot be read as links are passed over without ending the scan.
    writeFile(proc.path() + "/311/fd/3", "a plain file, not a link");
    QDir().mkpath(proc.path() + "/312");    // no fd folder
    writeFile(proc.path() + "/313/fd", ""); // fd is a file

    CameraUsage::Options options;
    options.procRoot = proc.path();
    options.ownPid = 77;
    EXPECT_EQ(CameraUsage::holders(options), (QList<qint64>{808, 1234}));

    options.devicePattern = "/dev/null";
    EXPECT_EQ(CameraUsage::holders(options), (QList<qint64>{555}));

    options.procRoot = proc.path() + "/missing";
    EXPECT_TRUE(CameraUsage::holders(options).isEmpty());
}

TEST(CameraUsage, SeesARealChildHoldingTheDeviceAndNotItself) {
    QTemporaryDir dir;
    const QString device = dir.path() + "/video0";
    writeFile(device, "");
    CameraUsage::Options options;
    options.devicePattern = device;

    QFile own(device);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_TRUE(CameraUsage::holders(options).isEmpty()) << "our own open file does not count";

    QProcess child;
    child.start("/bin/sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", device});
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.canReadLine() || child.waitForReadyRead(50); }, 5000));
    QList<qint64> seen;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(seen = CameraUsage::holders(options)).isEmpty(); }, 5000));
    EXPECT_EQ(seen, (QList<qint64>{child.processId()}));
    child.kill();
    child.waitForFinished(5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return CameraUsage::holders(options).isEmpty(); }, 5000));
}
