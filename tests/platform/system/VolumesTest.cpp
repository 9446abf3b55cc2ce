// Drives found in the kernel's mount table, and the UDisks2 names they are ejected by.
#include "platform/system/Volumes.h"

#include <gtest/gtest.h>

// Picks removable drives out of a mount table, maps device files to UDisks2 object names, and
// ejects volumes through D-Bus calls. The first two tests work on plain text. The PeerUDisks tests
// start a private bus and a mock service for each case, shape the mock's objects, call
// Volumes::ejectOn and then read the mock's call log. They are skipped where the tools they need
// are absent.
TEST(Volumes, DrivesAreTheMountsUnderMediaAndRunMedia) {
    // The mount point is the fifth field. The tags before the lone "-" vary in number, two for
    // sdb1 and none for loop0, so type and device have to be found after the dash. Blanks and
    // backslashes arrive as octal escapes: 040 is a space, 011 a tab, 134 a backslash.
    const QByteArray table =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "40 22 0:35 / /run/user/1000 rw,nosuid shared:20 - tmpfs tmpfs rw\n"
        "88 22 8:17 / /media/ann/My\\040Disk rw,nosuid,nodev shared:40 master:2 - vfat /dev/sdb1 rw\n"
        "91 22 7:0 / /run/media/ann/IMAGE ro,nosuid - iso9660 /dev/loop0 ro\n"
        "92 22 8:33 / /mnt/backup rw - ext4 /dev/sdc1 rw\n"
        "garbage line\n"
        "93 22 8:34 / /media/ann/Tab\\011Name\\134x rw - ext4 /dev/sdc2 rw\n"
        "\n";
    const QList<Volume> found = Volumes::parse(table);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0], (Volume{"/media/ann/My Disk", "/dev/sdb1"}));
    EXPECT_EQ(found[0].name(), "My Disk");
    EXPECT_EQ(found[1], (Volume{"/run/media/ann/IMAGE", "/dev/loop0"}));
    EXPECT_EQ(found[2].name(), "Tab\tName\\x");
}

TEST(Volumes, BlockDevicesAreNamedAsUDisksEscapesThem) {
    // Letters and digits stay; another character becomes "_" and its hex code, so "-" (0x2d) turns
    // into "_2d".
    EXPECT_EQ(Volumes::blockObjectPath("/dev/lumbra-test-sdb1"),
              "/org/freedesktop/UDisks2/block_devices/lumbra_2dtest_2dsdb1");
    EXPECT_EQ(Volumes::blockObjectPath("/dev/nonexistent0p1"), "/org/freedesktop/UDisks2/block_devices/nonexistent0p1");
}

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Ejecting against a UDisks2 stand-in (python3-dbusmock) on a private bus.
struct PeerUDisks : ::testing::Test {
    // Declared first, so it is destroyed last, after the mock and the connection that use it.
    PrivateBus bus;
    QProcess mock;
    QDBusConnection conn{QString()};
    const QString kService = "org.freedesktop.UDisks2";
    // Has to be the object path that /dev/sdz1 maps to, the device the tests eject.
    const QString kBlock = "/org/freedesktop/UDisks2/block_devices/sdz1";

    // A skip here leaves out the test body, but TearDown still runs, even if the mock was never
    // started.
    void SetUp() override {
        QString why;
        if (!bus.start(&why, LUMBRA_SOURCE_DIR "/tests/peers/session-bus-no-activation.conf"))
            GTEST_SKIP() << "no private session bus: " << why.toStdString();
        if (QStandardPaths::findExecutable("gdbus").isEmpty()) GTEST_SKIP() << "gdbus is not installed";
        if (QProcess::execute("/usr/bin/python3", {"-c", "import dbusmock"}) != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        conn = QDBusConnection::connectToBus(bus.address(), "udisks-test");
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start("/usr/bin/python3", {"-m", "dbusmock", "--session", kService, "/org/freedesktop/UDisks2",
                                        "org.freedesktop.DBus.ObjectManager"});
        // A started process may not own its bus name yet, and calls made before that would fail,
        // so wait for the name too.
        if (!mock.waitForStarted(5000) ||
            !QTest::qWaitFor([&] { return conn.interface()->isServiceRegistered(kService).value(); }, 10000))
            GTEST_SKIP() << "the UDisks2 stand-in did not start";
        // The block object offers both Unmount and Delete; which calls follow depends on the Drive
        // property each test sets with driveIs.
        addObject(kBlock, "org.freedesktop.UDisks2.Filesystem", "[('Unmount', 'a{sv}', '', '')]");
        mockCall(kBlock, "AddMethod", {"org.freedesktop.UDisks2.Loop", "Delete", "a{sv}", "", ""});
    }
    void TearDown() override {
        mock.terminate();
        if (!mock.waitForFinished(3000)) mock.kill();
        // The connection name is reused by each test. Left registered, connectToBus would return
        // the old connection to a bus that is gone.
        QDBusConnection::disconnectFromBus("udisks-test");
    }
    // gdbus takes the mock's nested arguments as text.
    QString gdbus(const QString& path, const QString& method, const QStringList& args) {
        QProcess p;
        p.start("gdbus", QStringList{"call", "--session", "-d", kService, "-o", path, "-m", method} + args);
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void mockCall(const QString& path, const QString& method, const QStringList& args) {
        gdbus(path, "org.freedesktop.DBus.Mock." + method, args);
    }
    void addObject(const QString& path, const QString& interface, const QString& methods) {
        mockCall("/org/freedesktop/UDisks2", "AddObject", {path, interface, "{}", methods});
    }
    void driveIs(const QString& drivePath) {
        // The objectpath prefix gives the variant D-Bus's object path type; a bare quoted text
        // would be a string.
        mockCall(kBlock, "AddProperty", {"org.freedesktop.UDisks2.Block", "Drive", "<objectpath '" + drivePath + "'>"});
    }
    QString calls(const QString& path) { return gdbus(path, "org.freedesktop.DBus.Mock.GetCalls", {}); }
};

} // namespace

TEST_F(PeerUDisks, AStickIsUnmountedThenItsDriveEjected) {
    const QString drive = "/org/freedesktop/UDisks2/drives/Stick";
    addObject(drive, "org.freedesktop.UDisks2.Drive", "[('Eject', 'a{sv}', '', '')]");
    driveIs(drive);
    const Volume stick{"/media/u/STICK", "/dev/sdz1"};
    EXPECT_TRUE(Volumes::ejectOn(conn, stick));
    const QString block = calls(kBlock);
    EXPECT_TRUE(block.contains("'Unmount'")) << block.toStdString();
    // Delete detaches a loop device and must not be used when there is a drive to eject.
    EXPECT_FALSE(block.contains("'Delete'"));
    EXPECT_TRUE(calls(drive).contains("'Eject'"));
}

TEST_F(PeerUDisks, AnImageWithoutADriveIsDetached) {
    // "/" is how UDisks2 says a block device has no drive, so Delete on the block object takes the
    // place of Eject.
    driveIs("/");
    EXPECT_TRUE(Volumes::ejectOn(conn, {"/media/u/IMAGE", "/dev/sdz1"}));
    EXPECT_TRUE(calls(kBlock).contains("'Delete'"));
}

TEST_F(PeerUDisks, AFailedUnmountStopsThere) {
    // A device UDisks does not know: nothing else is tried.
    EXPECT_FALSE(Volumes::ejectOn(conn, {"/media/u/OTHER", "/dev/sdy9"}));
    EXPECT_FALSE(Volumes::ejectOn(conn, {"/media/u/NET", "server:/share"}));
    // The one block device that does exist must not have been touched in place of the unknown
    // ones.
    EXPECT_FALSE(calls(kBlock).contains("'Unmount'"));
}
