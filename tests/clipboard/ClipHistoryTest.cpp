// Reading the saved clipboard history.
#include "clipboard/ClipHistory.h"
#include "platform/files/ReadFile.h"
#include "platform/files/SaveFile.h"
#include "support/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <map>

namespace {
// Checks the saved clip list on two levels: decode and encode work on bytes alone, while read,
// load, write and writeImage work on real files under ClipHistory::dir(). The file tests share one
// path, ClipHistory::file(), and those that begin by expecting no file need that path empty when
// they start. Decoding is strict about an entry's required fields but lenient about a bad image
// name, and load moves a file that fails to decode out of the way, so a later write cannot destroy
// it.
const char* kId = "\"id\":\"6F9619FF-8B86-D011-B42D-00CF4FC964FF\"";
}

// The two entries cover a text clip and an image clip. An unknown key such as "extra" is ignored,
// a null text reads the same as an absent one, and the trailing space in "hello " survives because
// text is not trimmed on load.
TEST(ClipHistory, DecodesTheClipsInOrder) {
    const QByteArray json = QByteArray("[{") + kId +
                            ",\"text\":\"hello \",\"app\":\"org.gnome.TextEditor\",\"pinned\":true,\"date\":0.5,"
                            "\"extra\":1},"
                            "{\"id\":\"00000000-0000-0000-0000-000000000001\",\"imageFile\":\"0A1B2C3D-0000-4000-8000-"
                            "00000000000A.png\",\"pinned\":false,"
                            "\"date\":763603200,\"name\":\"Screenshot 12.00.00\",\"ocr\":\"line\",\"text\":null}]";
    const auto clips = ClipHistory::decode(json);
    ASSERT_TRUE(clips);
    ASSERT_EQ(clips->size(), 2);
    const Clip& a = clips->at(0);
    EXPECT_EQ(a.id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF")));
    EXPECT_EQ(a.text, "hello ");
    EXPECT_EQ(a.app, "org.gnome.TextEditor");
    EXPECT_TRUE(a.pinned);
    // Dates are seconds from the start of 2001 in UTC and may carry a fraction, so 0.5 becomes 500
    // ms past midnight.
    EXPECT_EQ(a.date, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 500), QTimeZone::utc()));
    const Clip& b = clips->at(1);
    EXPECT_FALSE(b.text);
    EXPECT_EQ(b.imageFile, "0A1B2C3D-0000-4000-8000-00000000000A.png");
    EXPECT_EQ(b.name, "Screenshot 12.00.00");
    EXPECT_EQ(b.ocr, "line");
    // 763603200 / 86400 is 8838 days: 8766 up to 1 January 2025, then 72 more to 14 March.
    EXPECT_EQ(b.date, QDateTime(QDate(2025, 3, 14), QTime(0, 0), QTimeZone::utc()));
}

// A single invalid entry fails the whole list instead of being skipped, so the caller learns that
// something would be lost.
TEST(ClipHistory, OneBadEntrySpoilsTheFile) {
    // Only id, pinned and date are present here, which makes them the required fields; everything
    // else may be missing.
    const QByteArray good = QByteArray("{") + kId + ",\"pinned\":false,\"date\":1}";
    // Each entry has one flaw. The id in braces matters because QUuid::fromString accepts that
    // form, so decode has to be stricter than Qt's own parser.
    const QList<QByteArray> bad{
        "{\"pinned\":false,\"date\":1}",                                    // no id
        QByteArray("{") + kId + ",\"date\":1}",                             // no pinned
        QByteArray("{") + kId + ",\"pinned\":false}",                       // no date
        QByteArray("{") + kId + ",\"pinned\":\"no\",\"date\":1}",           // mistyped pinned
        QByteArray("{") + kId + ",\"pinned\":false,\"date\":\"today\"}",    // mistyped date
        QByteArray("{") + kId + ",\"pinned\":false,\"date\":1,\"text\":5}", // mistyped text
        "{\"id\":\"not-a-uuid\",\"pinned\":false,\"date\":1}",
        "{\"id\":\"{6F9619FF-8B86-D011-B42D-00CF4FC964FF}\",\"pinned\":false,\"date\":1}",
        "\"just text\"",
    };
    // The good entry has to pass alone first, otherwise the failures below would prove nothing
    // about the bad one next to it.
    ASSERT_TRUE(ClipHistory::decode("[" + good + "]"));
    for (const QByteArray& entry : bad)
        EXPECT_FALSE(ClipHistory::decode("[" + good + "," + entry + "]")) << entry.toStdString();
    // The root has to be an array. An empty array is a valid history of no clips and differs from
    // a failed decode.
    EXPECT_FALSE(ClipHistory::decode("{}"));
    EXPECT_FALSE(ClipHistory::decode("[{"));
    EXPECT_EQ(ClipHistory::decode("[]")->size(), 0);
}

TEST(ClipHistory, AMissingFileReadsAsNothing) {
    EXPECT_FALSE(ClipHistory::read());
    QFile f(ClipHistory::file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[{") + kId + ",\"pinned\":false,\"date\":1}]");
    // Closing flushes QFile's buffer, so read finds the full text on disk.
    f.close();
    ASSERT_TRUE(ClipHistory::read());
    EXPECT_TRUE(ClipHistory::file().endsWith("/Zorbel/Clips/history.json"));
}

// A bad image name costs the clip only its imageFile, unlike a bad required field, which fails the
// whole list.
TEST(ClipHistory, AnImageNameThatIsNoClipFileIsDropped) {
    // The accepted form is an upper-case UUID followed by ".png" and nothing else. These names
    // miss it by having no UUID, by lower case, by a trailing path part, by another extension or
    // by a leading folder.
    const QStringList names{"../../.bashrc",
                            "a.png",
                            "0a1b2c3d-0000-4000-8000-00000000000a.png",
                            "0A1B2C3D-0000-4000-8000-00000000000A.png/x",
                            "0A1B2C3D-0000-4000-8000-00000000000A.jpg",
                            "/tmp/0A1B2C3D-0000-4000-8000-00000000000A.png"};
    for (const QString& name : names) {
        const QByteArray json =
            QByteArray("[{") + kId + ",\"pinned\":true,\"date\":1,\"imageFile\":\"" + name.toUtf8() + "\"}]";
        const auto clips = ClipHistory::decode(json);
        ASSERT_TRUE(clips) << name.toStdString();
        ASSERT_EQ(clips->size(), 1);
        EXPECT_FALSE(clips->first().imageFile) << name.toStdString();
        EXPECT_TRUE(clips->first().pinned) << "the clip itself stays";
        // imagePath applies the same rule and answers with an empty path, so a refused name never
        // turns into a location on disk.
        EXPECT_TRUE(ClipHistory::imagePath(name).isEmpty());
    }
    // Generated names have to pass the check as well, or a freshly stored image would lose its
    // file name at the next decode.
    EXPECT_TRUE(ClipHistory::isImageFileName(ClipHistory::newImageFile()));
}

TEST(ClipHistory, EncodesAsItDecodes) {
    Clip full;
    full.text = QString("  spaced\n");
    full.app = QString("org.gnome.TextEditor");
    full.pinned = true;
    // 250 ms is exactly 0.25 s in binary, so the written number is short and the date compares
    // equal after the round trip.
    full.date = QDateTime(QDate(2025, 3, 14), QTime(14, 3, 7, 250), QTimeZone::utc());
    Clip image;
    image.imageFile = ClipHistory::newImageFile();
    image.name = QString("Screenshot 14.03.07");
    image.ocr = QString("line one\nline two");
    const QByteArray json = ClipHistory::encode({full, image});
    EXPECT_EQ(ClipHistory::decode(json), (QList<Clip>{full, image}));
    // Absent fields are left out, the id is upper case, the date counts seconds from 2001.
    EXPECT_FALSE(json.contains("null"));
    EXPECT_FALSE(json.contains("\"imageFile\":\"\""));
    EXPECT_TRUE(json.contains(full.id.toString(QUuid::WithoutBraces).toUpper().toUtf8()));
    // 8838 days give 763603200 s, and 14:03:07.25 adds 50400 + 180 + 7.25 = 50587.25 s.
    EXPECT_TRUE(json.contains("\"date\":763653787.25")) << json.toStdString();
    // Two of the strings hold line breaks, but JSON escapes those, so a raw newline could only
    // come from indented output.
    EXPECT_FALSE(json.contains('\n')) << "compact";
}

TEST(ClipHistory, TheFileAndItsFolderAreTheUsersAlone) {
    ASSERT_TRUE(ClipHistory::write({Clip{}}));
    // Qt reports the rights of the current user beside those of the owner, so mode 0600 shows up
    // as four flags.
    EXPECT_EQ(QFileInfo(ClipHistory::file()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QFileDevice::Permissions folder = QFileInfo(ClipHistory::dir()).permissions();
    EXPECT_FALSE(folder & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString name = ClipHistory::newImageFile();
    ASSERT_TRUE(ClipHistory::writeImage(name, "png bytes"));
    EXPECT_FALSE(QFileInfo(ClipHistory::imagePath(name)).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The name check also guards writing: the call has to fail, and nothing may appear one level
    // above the folder.
    EXPECT_FALSE(ClipHistory::writeImage("../escape.png", "x"));
    EXPECT_FALSE(QFileInfo::exists(ClipHistory::dir() + "/../escape.png"));
}

TEST(ClipHistory, AFileThatDoesNotDecodeIsSetAsideBeforeItCouldBeOverwritten) {
    EXPECT_EQ(ClipHistory::load().result, ClipHistory::Load::Missing);
    // The missing date is what breaks this entry; the odd image name alone would merely have been
    // dropped.
    const QByteArray broken = QByteArray("[{") + kId + ",\"pinned\":true,\"imageFile\":\"X.png\"}]"; // no date
    QFile f(ClipHistory::file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(broken);
    f.close();
    const ClipHistory::Loaded loaded = ClipHistory::load();
    EXPECT_EQ(loaded.result, ClipHistory::Load::SetAside);
    EXPECT_TRUE(loaded.clips.isEmpty());
    // The file is moved and not copied, so the usual path is free again and the bytes under ".bad"
    // are the user's original.
    EXPECT_FALSE(QFileInfo::exists(ClipHistory::file()));
    QFile aside(ClipHistory::file() + ".bad");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), broken);

    // Once the broken file is aside, saving and loading work as normal and the old failure leaves
    // no trace in the result.
    ASSERT_TRUE(ClipHistory::write({Clip{}}));
    const ClipHistory::Loaded again = ClipHistory::load();
    EXPECT_EQ(again.result, ClipHistory::Load::Loaded);
    EXPECT_EQ(again.clips.size(), 1);
}

// Regular files with bad content are set aside, while things that are not plain files, such as a
// folder, a pipe or a link to an endless device, are reported as unreadable.
TEST(ClipHistory, HostileFilesAnswerAtOnceAndWhatTheyHoldIsKept) {
    const QByteArray good = QByteArray("[{") + kId + ",\"text\":\"kept\",\"pinned\":false,\"date\":1}]";
    using L = ClipHistory::Load;
    const std::map<Hostile, L> expected = {
        {Hostile::Truncated, L::SetAside},   {Hostile::Huge, L::SetAside},   {Hostile::Folder, L::Unreadable},
        {Hostile::InvalidUtf8, L::SetAside}, {Hostile::Fifo, L::Unreadable}, {Hostile::LinkToZero, L::Unreadable},
    };
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        // The size passed is one byte past ReadFile::kHistory, the smallest that exceeds the
        // limit.
        putHostile(ClipHistory::file(), c.kind, good, ReadFile::kHistory + 1);
        const ClipHistory::Loaded loaded = ClipHistory::load();
        // at() throws for a kind without an entry, so a new hostile kind also needs a line in the
        // map above.
        EXPECT_EQ(loaded.result, expected.at(c.kind));
        EXPECT_TRUE(loaded.clips.isEmpty());
        EXPECT_FALSE(ClipHistory::read().has_value());
        // What was set aside is there whole for the user.
        if (loaded.result == L::SetAside) EXPECT_GT(QFileInfo(ClipHistory::file() + ".bad").size(), 0);
    }
    QFile::remove(ClipHistory::file());
    QFile::remove(ClipHistory::file() + ".bad");
}

TEST(ClipHistory, ASaveOnAFullDiskKeepsTheHistoryThere) {
    Clip first, second;
    first.text = "first";
    second.text = "second";
    ASSERT_TRUE(ClipHistory::write({first, second}));
    Clip third;
    // 100000 characters cannot fit in the 4096 bytes allowed below, so the save has to fail
    // partway.
    third.text = QString(100000, 'x');
    {
        // The limit lasts only for this block, so the load afterwards runs under normal
        // conditions.
        const SaveFile::ScopedSpaceLimit full(4096);
        EXPECT_FALSE(ClipHistory::write({third, first, second}));
    }
    const ClipHistory::Loaded loaded = ClipHistory::load();
    ASSERT_EQ(loaded.result, ClipHistory::Load::Loaded);
    ASSERT_EQ(loaded.clips.size(), 2);
    EXPECT_EQ(loaded.clips[0].text, "first");
    // A leading dot makes a file hidden on Unix, so without QDir::Hidden the list would be empty
    // even if a temporary file had been left behind.
    EXPECT_EQ(QDir(ClipHistory::dir()).entryList({".history*"}, QDir::Files | QDir::Hidden), QStringList());
    QFile::remove(ClipHistory::file());
}
