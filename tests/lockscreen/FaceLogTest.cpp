/*
 * Appends lines to a log in a temporary folder and reads the bytes back, so that both the format
 * and the length limit are checked exactly. Time and path are passed in with each call, which
 * makes the expected text a constant.
 */
#include "lockscreen/FaceLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
const QDateTime kAt(QDate(2026, 3, 1), QTime(9, 15, 2), Qt::UTC);
} // namespace

TEST(FaceLog, LinesAreTimeBlankMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    // With nothing masked, the permission bits checked below come from append alone. The mask
    // belongs to the whole process, so it is put back before the first check.
    const mode_t before = ::umask(0);
    FaceLog::append("loaded 12 face prints", kAt, path);
    FaceLog::append("unlocked", kAt.addSecs(61), path);
    ::umask(before);
    EXPECT_EQ(read(path), "2026-03-01T09:15:02Z loaded 12 face prints\n2026-03-01T09:16:03Z unlocked\n");
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST(FaceLog, ALongLogIsCutToItsLastPart) {
    struct Case {
        qsizetype existing;
        qsizetype keptBeforeTheLine;
    };
    // At 100001 bytes the old text shrinks to its last 50000, and the 'b' at index 50001 marks
    // where that part begins; at exactly 100000 nothing is cut.
    const Case cases[] = {{100001, 50000}, {100000, 100000}, {0, 0}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        QByteArray old(c.existing, 'a');
        if (c.existing > 0) old[c.existing - 50000 > 0 ? c.existing - 50000 : 0] = 'b'; // first byte kept on a cut
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        FaceLog::append("no face", kAt, path);
        const QByteArray now = read(path);
        const QByteArray line = "2026-03-01T09:15:02Z no face\n";
        EXPECT_EQ(now.size(), c.keptBeforeTheLine + line.size()) << c.existing;
        EXPECT_TRUE(now.endsWith(line)) << c.existing;
        EXPECT_EQ(now.left(c.keptBeforeTheLine), old.right(c.keptBeforeTheLine)) << c.existing;
    }
}
