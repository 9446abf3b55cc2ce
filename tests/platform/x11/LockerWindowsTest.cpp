// Which windows are a screen locker's: the class a WM_CLASS value names, and whether the process
// behind the window runs that locker's installed program rather than a look-alike.
#include "platform/x11/LockerWindows.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(LockerWindows, TheClassNamesTheLocker) {
    struct Case {
        const char* what;
        QByteArray value;
        std::optional<QString> locker;
    };
    const Case cases[] = {
        {"i3lock's own", QByteArray("i3lock\0i3lock\0", 14), QString("i3lock")},
        {"xsecurelock's cover", QByteArray("obscurer\0xsecurelock\0", 21), QString("xsecurelock")},
        {"no closing zero", QByteArray("x\0i3lock", 8), QString("i3lock")},
        {"the instance alone", QByteArray("i3lock"), std::nullopt},
        {"another case", QByteArray("i3lock\0I3lock\0", 14), std::nullopt},
        {"another program", QByteArray("xterm\0XTerm\0", 12), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LockerWindows::lockerOf(c.value), c.locker) << c.what;
}

TEST(LockerWindows, OnlyTheInstalledProgramCounts) {
    QTemporaryDir dir;
    const QString copy = dir.filePath("i3lock");
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        QString executable;
        QFile::Permissions mode;
        bool counts;
    };
    const auto own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const Case cases[] = {
        {"a copy of our own", copy, own, root}, // only root's own files are the system's
        {"a copy others may change", copy, own | QFile::WriteGroup | QFile::WriteOther, false},
        {"a program since deleted", copy + " (deleted)", {}, false},
        {"another name", dir.filePath("xterm"), {}, false},
        {"nothing", QString(), {}, false},
    };
    for (const Case& c : cases) {
        if (c.mode) ASSERT_TRUE(QFile::setPermissions(copy, c.mode));
        EXPECT_EQ(LockerWindows::runs(c.executable, "i3lock"), c.counts) << c.what;
    }
    if (QFile::exists("/usr/bin/i3lock")) EXPECT_TRUE(LockerWindows::runs("/usr/bin/i3lock", "i3lock"));
    EXPECT_FALSE(LockerWindows::runs("/usr/bin/i3lock", "xsecurelock")) << "the program must be the window's locker";
}
