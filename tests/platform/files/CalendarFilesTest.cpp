// How calendar files are opened and saved: what is no plain calendar-sized file is passed over at
// once, and a save that runs out of space leaves the calendar as it was.
#include "platform/files/CalendarStore.h"
#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "support/HostileFiles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kWork = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nX-WR-CALNAME:Work\r\n"
                         "BEGIN:VTODO\r\nUID:kept\r\nSUMMARY:Kept\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

QStringList names(const CalendarStore::Folder& folder) {
    QStringList out;
    for (const auto& c : folder.calendars()) out << c.id;
    return out;
}

} // namespace

TEST(CalendarFiles, HostileFilesArePassedOverAndTheOthersStillRead) {
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeFile(dir.filePath("Work.ics"), kWork);
        putHostile(dir.filePath("Other.ics"), c.kind, kWork, ReadFile::kCalendar + 1);
        const auto folder = CalendarStore::read(dir.path());
        ASSERT_TRUE(folder);
        // Spoilt text is the calendar parser's to judge: it takes the bytes as they come.
        if (c.kind == Hostile::InvalidUtf8) {
            EXPECT_EQ(names(*folder), (QStringList{"Other.ics", "Work.ics"}));
        } else {
            EXPECT_EQ(names(*folder), QStringList{"Work.ics"});
        }
    }
}

TEST(CalendarFiles, AReminderSavedOnAFullDiskLeavesTheCalendarAsItWas) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Work.ics");
    writeFile(file, kWork);
    CalendarStore::WriteResult result;
    {
        const SaveFile::ScopedSpaceLimit full(20);
        result = CalendarStore::addTodo(file, CalendarStore::stampOf(file), {"NEW", "call", std::nullopt, true});
    }
    EXPECT_EQ(result, CalendarStore::WriteResult::Failed);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kWork);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Work.ics"});
}
