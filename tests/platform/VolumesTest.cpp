// Drives found in the kernel's mount table, and the UDisks2 names they are ejected by.
#include "platform/Volumes.h"

#include <gtest/gtest.h>

TEST(Volumes, DrivesAreTheMountsUnderMediaAndRunMedia) {
    // The mount point is the fifth field and the device the second one after the lone "-". That
    // "-" has to be searched for, since the number of fields before it varies: two optional ones
    // in the 8:17 row, none in the 7:0 row.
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
    // Octal escapes are undone: \011 is a tab, and \134 a backslash that does not escape the x
    // after it.
    EXPECT_EQ(found[2].name(), "Tab\tName\\x");
}

TEST(Volumes, BlockDevicesAreNamedAsUDisksEscapesThem) {
    EXPECT_EQ(Volumes::blockObjectPath("/dev/lumbra-test-sdb1"),
              "/org/freedesktop/UDisks2/block_devices/lumbra_2dtest_2dsdb1");
    EXPECT_EQ(Volumes::blockObjectPath("/dev/nonexistent0p1"), "/org/freedesktop/UDisks2/block_devices/nonexistent0p1");
}
