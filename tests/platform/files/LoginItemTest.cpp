// The login item as an XDG autostart entry.
#include "platform/files/LoginItem.h"
#include "platform/files/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened reads as empty text, so a missing entry ends in a failed
// comparison.
QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// Gives the first matching line whole, key included, or an empty string when the text has none.
QString execLine(const QString& text) {
    for (const QString& line : text.split('\n'))
        if (line.startsWith("Exec=")) return line;
    return {};
}
} // namespace

TEST(LoginItem, OnWritesTheEntryAndOffRemovesIt) {
    const QString path = LoginItem::entryPath();
    // The path follows XDG_CONFIG_HOME, so that variable decides where these tests write and
    // remove an entry.
    EXPECT_EQ(path, qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/lumbra.desktop");
    ASSERT_TRUE(LoginItem::apply(true, "/usr/bin/Lumbra"));
    const QString text = read(path);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_EQ(execLine(text), "Exec=/usr/bin/Lumbra");
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    ASSERT_TRUE(LoginItem::apply(false, "/usr/bin/Lumbra"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(LoginItem::apply(false, "/usr/bin/Lumbra")); // nothing to remove is no failure
}

TEST(LoginItem, ProgramPathsAreQuotedForTheExecLine) {
    struct Case {
        QString program;
        QString exec; // empty: refused
    };
    // Two layers of escaping meet here. Exec quoting puts a backslash before a quote, dollar,
    // backtick or backslash, then the entry's string format doubles each backslash: $HOME ends up
    // as \\$HOME, and one backslash as four. A percent sign is doubled because it would start a
    // field code.
    const Case cases[] = {
        {"/opt/Lumbra/bin/Lumbra", "Exec=/opt/Lumbra/bin/Lumbra"},
        {"/home/ann/My Apps/Lumbra", R"(Exec="/home/ann/My Apps/Lumbra")"},
        {"/home/ann/100%/Lumbra", R"(Exec="/home/ann/100%%/Lumbra")"},
        {"/home/ann/$HOME`x`/Lumbra", R"(Exec="/home/ann/\\$HOME\\`x\\`/Lumbra")"},
        {"/home/ann/a\"b\\c/Lumbra", R"(Exec="/home/ann/a\\"b\\\\c/Lumbra")"},
        {"Lumbra", ""},
        {"/home/ann/new\nline/Lumbra", ""},
    };
    for (const Case& c : cases) {
        const QString text = LoginItem::entryText(c.program);
        if (c.exec.isEmpty())
            EXPECT_TRUE(text.isEmpty()) << c.program.toStdString();
        else
            EXPECT_EQ(execLine(text), c.exec) << c.program.toStdString();
    }
    EXPECT_FALSE(LoginItem::apply(true, "relative/Lumbra"));
    EXPECT_FALSE(QFileInfo::exists(LoginItem::entryPath()));
}

TEST(LoginItem, AFolderThatCannotBeMadeIsAFailure) {
    const QString autostart = QFileInfo(LoginItem::entryPath()).path();
    // Clears what earlier cases left; the file below could not be opened while a folder has its
    // name.
    QDir(autostart).removeRecursively();
    QFile blocker(autostart);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(LoginItem::apply(true, "/usr/bin/Lumbra"));
}

TEST(LoginItem, AWriteOnAFullDiskFailsAndLeavesTheEntryThere) {
    ASSERT_TRUE(LoginItem::apply(true, "/usr/bin/Lumbra"));
    const QString before = read(LoginItem::entryPath());
    {
        // The first line, "[Desktop Entry]" with its newline, is 16 bytes by itself, so the space
        // runs out before the Exec line.
        const SaveFile::ScopedSpaceLimit full(16);
        EXPECT_FALSE(LoginItem::apply(true, "/opt/Lumbra/bin/Lumbra"));
    }
    // The refused call named another program, so a replaced entry would differ here.
    EXPECT_EQ(read(LoginItem::entryPath()), before);
    ASSERT_TRUE(LoginItem::apply(false, "/usr/bin/Lumbra"));
}
