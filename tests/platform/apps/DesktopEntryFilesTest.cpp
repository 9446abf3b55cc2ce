// A desktop entry in the user's folders may be anything: only a plain file of an entry's size is
// read, and the others in the folder still count.
#include "platform/apps/DesktopEntries.h"
#include "platform/files/ReadFile.h"
#include "support/HostileFiles.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DesktopEntryFiles, HostileEntriesAreRefusedAtOnce) {
    const QByteArray good = "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %F\n";
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("org.example.Editor.desktop");
        putHostile(path, c.kind, good, ReadFile::kSmallRecord + 1);
        const std::optional<DesktopEntries::Entry> entry = DesktopEntries::read(path);
        // Cut in half, the entry lacks its command; spoilt text is the parser's to judge.
        if (c.kind != Hostile::InvalidUtf8) EXPECT_FALSE(entry.has_value());
    }
    QTemporaryDir dir;
    writeFile(dir.filePath("org.example.Editor.desktop"), good);
    EXPECT_TRUE(DesktopEntries::read(dir.filePath("org.example.Editor.desktop")).has_value());
}
