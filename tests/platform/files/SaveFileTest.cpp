// Saves that never lose the file they replace, and reads that refuse what is not a plain file.
#include "platform/files/SaveFile.h"
#include "platform/files/ReadFile.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marker keeps a file that is missing or cannot be opened apart from one that is empty.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Replaces whatever the file held. A failed ASSERT leaves only this helper: the failure is
// recorded, but the calling test runs on.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Everything in the folder, hidden files too: a temporary left behind shows here.
QStringList entries(const QString& folder) {
    // System brings in fifos and dangling links as well, and sorting by name lets callers compare
    // the whole list at once.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Follows links, and masks off the file type so that only the permission and special bits are
// left. A failed stat gives 0, which matches none of the modes expected below.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

const QByteArray kGood = "{\"clips\":[\"first\",\"second\"]}\n";

} // namespace

TEST(SaveFile, ADiskThatFillsUpMidWriteKeepsTheOldFileAndSaysSo) {
    const QByteArray big(200 * 1024, 'x');
    struct Case {
        const char* name;
        qint64 spaceLeft;
        bool privately;
    };
    // The cases run from nothing written to all but the last byte, 204799 of 204800, and alternate
    // between the two kinds of save so that both meet a full disk.
    const Case cases[] = {
        {"no space at all", 0, false},
        {"space for a few bytes", 7, true},
        {"space for half", big.size() / 2, false},
        {"one byte short", big.size() - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("history.json");
        put(path, kGood);
        QString why;
        bool saved = true;
        {
            // The limit holds for this block alone: the old file is put down before it and the
            // checks run after it.
            const SaveFile::ScopedSpaceLimit limit(c.spaceLeft);
            saved = c.privately ? SaveFile::writePrivate(path, big, &why) : SaveFile::write(path, big, &why);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(why.toStdString(), "there is no space left on the disk");
        EXPECT_EQ(contents(path), kGood);
        // The temporary must be gone too, not only the old content kept.
        EXPECT_EQ(entries(dir.path()), QStringList{"history.json"});
    }
}

TEST(SaveFile, ASaveThatFitsReplacesTheFileWithItsModes) {
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared.txt");
    put(shared, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    {
        // Room for exactly what is written is enough.
        const SaveFile::ScopedSpaceLimit limit(3);
        ASSERT_TRUE(SaveFile::write(shared, "new"));
    }
    EXPECT_EQ(contents(shared), "new");
    // 0640 is not what a new file gets under the common umask 022 (that is 0644), so the mode must
    // have been carried over from the old file.
    EXPECT_EQ(modeOf(shared), 0640u);

    const QString secret = dir.filePath("secret.json");
    put(secret, "old");
    // Starts readable by everyone, so 0600 afterwards can only come from writePrivate and not from
    // keeping the old mode.
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0644), 0);
    ASSERT_TRUE(SaveFile::writePrivate(secret, "new"));
    EXPECT_EQ(modeOf(secret), 0600u);

    const QString script = dir.filePath("hook.sh");
    // There is no file of this name yet, so the mode comes from the argument alone.
    ASSERT_TRUE(SaveFile::writeWithMode(script, "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(modeOf(script), 0700u);

    // Saving through a link writes the file it names and leaves the link.
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(shared, link));
    ASSERT_TRUE(SaveFile::write(link, "through"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(shared), "through");

    EXPECT_EQ(entries(dir.path()), (QStringList{"hook.sh", "link.txt", "secret.json", "shared.txt"}));

    // A name as long as the file system allows still has room for the temporary's.
    const QString longest = dir.filePath(QString(255, 'n'));
    // 255 ASCII letters are 255 bytes, the usual Linux limit for one name. A temporary named by
    // adding a suffix to this would be refused as too long.
    ASSERT_TRUE(SaveFile::write(longest, "long"));
    EXPECT_EQ(contents(longest), "long");
}

TEST(SaveFile, FailuresElsewhereAreReportedAndLeaveNothing) {
    QTemporaryDir dir;
    QString why;
    // The save does not make missing folders; the listing at the end shows that none appeared.
    EXPECT_FALSE(SaveFile::write(dir.filePath("missing/x.json"), "x", &why));
    EXPECT_EQ(why.toStdString(), "its folder does not exist");
    // A folder where the file should be is not replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(SaveFile::write(dir.filePath("taken"), "x", &why));
    // The same string served the failure before, so this holds only if each failure writes its own
    // reason over the last.
    EXPECT_EQ(why.toStdString(), "it is not a regular file");
    EXPECT_FALSE(SaveFile::writePrivate(dir.filePath("taken"), "x", &why));
    EXPECT_EQ(why.toStdString(), "it is not a regular file");
    EXPECT_EQ(entries(dir.path()), QStringList{"taken"});
}

TEST(SaveFile, AnAppendThatRunsOutOfSpaceIsTakenBackOff) {
    QTemporaryDir dir;
    const QString path = dir.filePath("face.log");
    ASSERT_TRUE(SaveFile::append(path, "one\n"));
    // The append made the file, and made it private to its owner.
    EXPECT_EQ(modeOf(path), 0600u);
    QString why;
    {
        // One byte less than the four of the line, so a part of it could reach the file before the
        // space runs out.
        const SaveFile::ScopedSpaceLimit limit(3);
        EXPECT_FALSE(SaveFile::append(path, "two\n", &why));
    }
    EXPECT_EQ(why.toStdString(), "there is no space left on the disk");
    EXPECT_EQ(contents(path), "one\n");
    // Had the part stayed, this line would be glued to it, as in "twothree". It must start right
    // after the first line's newline.
    ASSERT_TRUE(SaveFile::append(path, "three\n"));
    EXPECT_EQ(contents(path), "one\nthree\n");
}

TEST(SaveFile, AFileAnotherLibraryWroteTakesThePlaceOrGoes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("files.zip");
    put(path, "old archive");
    put(dir.filePath("files.zip.1.part"), "new archive");
    ASSERT_TRUE(SaveFile::place(dir.filePath("files.zip.1.part"), path));
    EXPECT_EQ(contents(path), "new archive");

    // One that cannot take the place (a folder is there) is removed; the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkpath("taken/inside"));
    put(dir.filePath("taken.2.part"), "new");
    QString why;
    // The folder is not empty, so it cannot simply be swapped for the file.
    EXPECT_FALSE(SaveFile::place(dir.filePath("taken.2.part"), dir.filePath("taken"), &why));
    // Only that a reason is given is checked, not its wording.
    EXPECT_FALSE(why.isEmpty());
    // Neither .part file is left: the first moved to its place, the second was removed after the
    // failure.
    EXPECT_EQ(entries(dir.path()), (QStringList{"files.zip", "taken"}));
}

// The same on a real file system that fills up, where this machine lets the test mount one.
TEST(SaveFile, AFullTmpfsKeepsTheOldFile) {
    SmallDisk disk;
    // A machine that does not allow the mount skips the case instead of failing it.
    if (!disk.problem().empty()) GTEST_SKIP() << disk.problem();
    const QString path = disk.path() + "/history.json";
    put(path, kGood);
    QString why;
    // No limit is set here, so the error comes from the file system itself. The 256 KiB must stay
    // larger than the space the disk has free, or the save would succeed.
    EXPECT_FALSE(SaveFile::writePrivate(path, QByteArray(256 * 1024, 'x'), &why));
    EXPECT_EQ(why.toStdString(), "there is no space left on the disk");
    EXPECT_EQ(contents(path), kGood);
    EXPECT_EQ(entries(disk.path()), QStringList{"history.json"});
}

TEST(SaveFile, AReadOnlyFolderKeepsTheOldFile) {
    // Filled only when running as root, and kept at this level so that the disk outlives the
    // checks below.
    std::optional<SmallDisk> disk;
    QTemporaryDir plain;
    QString folder = plain.path();
    const QString path = folder + "/history.json";
    put(path, kGood);
    if (::geteuid() == 0) {
        // Modes do not hold root back; a read-only mount does.
        disk.emplace();
        if (!disk->problem().empty()) GTEST_SKIP() << "root ignores folder modes and " << disk->problem();
        folder = disk->path();
        // Must come before the remount, after which nothing can be written there.
        put(folder + "/history.json", kGood);
        ASSERT_TRUE(disk->remountReadOnly()) << std::strerror(errno);
    } else {
        // 0500 lets the owner list and enter the folder but not create or rename in it. The file's
        // own mode still allows writing, so the refusal comes from the folder.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    }
    QString why;
    EXPECT_FALSE(SaveFile::write(folder + "/history.json", "new", &why));
    // Which reason appears depends on the branch taken above: the mount gives the first, the
    // folder mode the second.
    EXPECT_TRUE(why == "the disk is read-only" || why == "permission denied") << why.toStdString();
    EXPECT_EQ(contents(folder + "/history.json"), kGood);
    EXPECT_EQ(entries(folder), QStringList{"history.json"});
    ::chmod(QFile::encodeName(plain.path()).constData(), 0700);
}

TEST(ReadFile, OnlyRegularFilesWithinTheLimitAreRead) {
    QTemporaryDir dir;
    put(dir.filePath("plain"), "hello");
    put(dir.filePath("empty"), "");
    put(dir.filePath("over"), "hello!");
    ASSERT_TRUE(QFile::link(dir.filePath("plain"), dir.filePath("link-to-plain")));
    // This device never ends, so a reader that went on to the end of the file would not return.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("link-to-zero")));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    // A plain blocking open of a fifo waits for a writer, and none ever comes here, so a reader
    // that did not guard against that would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    struct Case {
        const char* name;
        ReadFile::Status status;
        QByteArray bytes;
    };
    // The limit passed below is 5 and is inclusive: "hello" just fits, while "hello!" is one byte
    // over. A link is judged by what it points to, and a dangling one counts as missing.
    const Case cases[] = {
        {"plain", ReadFile::Status::Read, "hello"},         {"empty", ReadFile::Status::Read, ""},
        {"over", ReadFile::Status::TooLarge, {}},           {"link-to-plain", ReadFile::Status::Read, "hello"},
        {"link-to-zero", ReadFile::Status::NotRegular, {}}, {"dangling", ReadFile::Status::Missing, {}},
        {"missing", ReadFile::Status::Missing, {}},         {"fifo", ReadFile::Status::NotRegular, {}},
        {"folder", ReadFile::Status::NotRegular, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadFile::Result r = ReadFile::read(dir.filePath(c.name), 5);
        EXPECT_EQ(r.status, c.status) << ReadFile::describe(r.status).toStdString();
        // Refused files must hand back no bytes at all, not the part that fits the limit.
        EXPECT_EQ(r.bytes, c.bytes);
        // Opened to be streamed, the same files are refused the same way.
        QFile streamed;
        // Starts as Read, so a refused file passes only if open really sets the status.
        ReadFile::Status status = ReadFile::Status::Read;
        EXPECT_EQ(ReadFile::open(streamed, dir.filePath(c.name), 5, &status), c.status == ReadFile::Status::Read);
        EXPECT_EQ(status, c.status);
        if (streamed.isOpen()) EXPECT_EQ(streamed.readAll(), c.bytes);
    }
    // Files the kernel makes up as they are read have no size until then; the limit still holds.
    EXPECT_EQ(ReadFile::read("/proc/self/status", 8).status, ReadFile::Status::TooLarge);
    // Its reported size is 0, so a reader that trusted the size would return nothing; with ample
    // room the content must arrive.
    EXPECT_TRUE(ReadFile::read("/proc/self/status", 1 << 20).bytes.startsWith("Name:"));
}
