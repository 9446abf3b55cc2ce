// The shelf in a temporary folder on a manual clock: adding, pruning at creation, vanished files,
// clearing, drops, and the archives and converted copies it writes.
#include "clipboard/Shelf.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

namespace {

// Sources are made under dir while the shelf writes into folder. The clock moves only when a test
// advances it, so ages and the time in an archive's name are exact.
struct ShelfFixture : ::testing::Test {
    QTemporaryDir dir;
    ScopedManualClock time{QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC)};
    QString folder;

    void SetUp() override {
        registerSettingDefaults();
        Defaults::shared().remove("shelf.items");
        // The keep setting is reset along with the list: a "1 Day" left behind would prune entries
        // in a later test.
        Defaults::shared().remove("shelf.keep");
        folder = dir.filePath("Shelf");
        QDir().mkpath(folder);
    }
    void TearDown() override {
        Defaults::shared().remove("shelf.items");
        Defaults::shared().remove("shelf.keep");
    }
    // Creates missing parent folders, so names such as "x/note.txt" work. Opening with WriteOnly
    // truncates, so a second call with the same name replaces the contents; the archive test uses
    // this to change a source.
    QUrl file(const QString& relative, const QByteArray& bytes = "data") {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QUrl::fromLocalFile(path);
    }
    QUrl image(const QString& relative) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage img(6, 4, QImage::Format_ARGB32);
        img.fill(Qt::red);
        EXPECT_TRUE(img.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }
    // The archive's entry names, sorted; empty when it cannot be opened.
    static QStringList entries(const QString& path) {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!z) return {};
        QStringList out;
        // Names come in archive order, so they are sorted before comparing. The sort is
        // case-sensitive: "Report.final.pdf" comes before "note.txt".
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out << QString::fromUtf8(zip_get_name(z, i, 0));
        zip_close(z);
        out.sort();
        return out;
    }
    static QByteArray entryData(const QString& path, const QString& name) {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!z) return {};
        QByteArray out;
        // An entry that is missing and one with no data both give an empty array. zip_fread
        // returns 0 at the end and -1 on error, and either ends the loop.
        if (zip_file_t* f = zip_fopen(z, name.toUtf8().constData(), 0)) {
            char buffer[256];
            zip_int64_t n;
            while ((n = zip_fread(f, buffer, sizeof buffer)) > 0) out.append(buffer, n);
            zip_fclose(f);
        }
        zip_close(z);
        return out;
    }
};

TEST_F(ShelfFixture, AddKeepsOneEntryPerFileAndItsFirstTime) {
    Shelf shelf(folder);
    const QUrl a = file("a.txt"), b = file("b.txt");
    shelf.add({a});
    const QDateTime first = now();
    // Without this step both adds would carry the same time, and the addedAt() check could not
    // tell a kept time from an overwritten one.
    time.clock.advance(60);
    shelf.add({a, b});
    EXPECT_EQ(shelf.files(), (QList<QUrl>{a, b}));
    EXPECT_EQ(shelf.addedAt(a), first);
    // Removing a file that is not listed changes nothing.
    shelf.remove(QUrl::fromLocalFile("/nowhere"));
    EXPECT_EQ(shelf.files().size(), 2);
    shelf.remove(a);
    EXPECT_EQ(shelf.files(), QList<QUrl>{b});
    EXPECT_TRUE(QFileInfo::exists(a.toLocalFile()));
}

TEST_F(ShelfFixture, TheListSurvivesARestartWithoutVanishedFiles) {
    const QUrl kept = file("kept.txt"), gone = file("gone.txt");
    {
        // The inner scope ends the first Shelf before the file is deleted, so the second one has
        // to build its list from what was saved.
        Shelf shelf(folder);
        shelf.add({kept, gone});
    }
    QFile::remove(gone.toLocalFile());
    Shelf again(folder);
    EXPECT_EQ(again.files(), QList<QUrl>{kept});
    // Valid JSON of the wrong shape: path is a number, not a string. Such a record must be dropped
    // and must not become an entry.
    Defaults::shared().set("shelf.items", QByteArray("[{\"path\":1}]"));
    EXPECT_TRUE(Shelf(folder).files().isEmpty());
}

TEST_F(ShelfFixture, OneDayPrunesAtCreationOnly) {
    const QUrl old = file("old.txt"), recent = file("recent.txt");
    {
        Shelf shelf(folder);
        shelf.add({old});
        time.clock.advance(2 * 3600);
        shelf.add({recent});
    }
    time.clock.advance(23 * 3600); // old is 25 h on the shelf, recent 23 h
    Defaults::shared().set("shelf.keep", QString("1 Day"));
    Shelf shelf(folder);
    EXPECT_EQ(shelf.files(), QList<QUrl>{recent});
    // recent is now 25 h on the shelf, past the limit, yet the living shelf still lists it,
    // because age is checked when a Shelf is created.
    time.clock.advance(2 * 3600);
    EXPECT_EQ(shelf.files(), QList<QUrl>{recent});
    Defaults::shared().set("shelf.keep", QString("Until Cleared"));
    // With no age limit, recent loads although it is 25 h old. old.txt does not return even though
    // its file still exists, so the pruned list was saved.
    EXPECT_EQ(Shelf(folder).files(), QList<QUrl>{recent});
}

TEST_F(ShelfFixture, ClearKeepsTheFiles) {
    Shelf shelf(folder);
    const QUrl a = file("a.txt");
    shelf.add({a});
    shelf.clear();
    EXPECT_TRUE(shelf.files().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a.toLocalFile()));
    // A new Shelf is empty too, so clear() also empties the saved list.
    EXPECT_TRUE(Shelf(folder).files().isEmpty());
}

TEST_F(ShelfFixture, DropsGiveOnlyLocalFiles) {
    QMimeData data;
    const QUrl a = file("a.txt");
    // One local file, one web address and one invalid URL go in; only the first may come out.
    data.setUrls({a, QUrl("https://example.com/x.png"), QUrl()});
    EXPECT_EQ(Shelf::urls(&data), QList<QUrl>{a});
}

TEST_F(ShelfFixture, ArchivesReadBack) {
    Shelf shelf(folder);
    // Two dots on purpose: only the last suffix is replaced, so the archive is Report.final.zip
    // and not Report.zip.
    const QUrl report = file("Report.final.pdf", "pdf");
    const QUrl photos = file("Photos/one.jpg", "1");
    file("Photos/sub/two.jpg", "2");
    const QUrl clashA = file("x/note.txt", "first"), clashB = file("y/note.txt", "second");

    shelf.zip({report});
    // zip() leaves its work running, and settle() waits until the archive is written and listed.
    // Reading it earlier would be a race.
    shelf.settle();
    const QString reportZip = folder + "/Report.final.zip";
    EXPECT_EQ(entries(reportZip), QStringList{"Report.final.pdf"});

    shelf.zip({QUrl::fromLocalFile(dir.filePath("Photos"))});
    shelf.settle();
    // A zipped folder gives its name to the archive but not to the entries, which are relative to
    // it. A subfolder gets an entry of its own, ending in a slash.
    EXPECT_EQ(entries(folder + "/Photos.zip"), (QStringList{"one.jpg", "sub/", "sub/two.jpg"}));

    shelf.zip({report, clashA, clashB});
    shelf.settle();
    // Several sources have no common name, so the archive is named after the clock's seconds. The
    // manual clock makes that name predictable here.
    const QString archive = folder + QString("/Archive %1.zip").arg(now().toSecsSinceEpoch());
    // Three sources give two entries: both notes would be called note.txt, and the first one given
    // wins.
    EXPECT_EQ(entries(archive), (QStringList{"Report.final.pdf", "note.txt"}));
    EXPECT_EQ(entryData(archive, "note.txt"), "first");

    // Zipping again replaces the archive and keeps one tile for it.
    file("Report.final.pdf", "newer");
    shelf.zip({report});
    shelf.settle();
    EXPECT_EQ(entryData(reportZip, "Report.final.pdf"), "newer");
    EXPECT_EQ(shelf.files().count(QUrl::fromLocalFile(reportZip)), 1);
    // Four zips leave three tiles: Report.final.zip, Photos.zip and the timed archive.
    EXPECT_EQ(shelf.files().size(), 3);
    // No partly written file may stay in the shelf folder once the work has settled.
    EXPECT_TRUE(QDir(folder).entryList({"*.part"}, QDir::Files).isEmpty());
}

TEST_F(ShelfFixture, AFailedArchiveAddsNothing) {
    // Two ways to fail: here the folder to write into does not exist, below the source is missing.
    // Neither may leave a tile for an archive that was not made.
    Shelf shelf(dir.filePath("no/such/folder"));
    shelf.zip({file("a.txt")});
    shelf.settle();
    Shelf intoFolder(folder);
    intoFolder.zip({QUrl::fromLocalFile(dir.filePath("missing.txt"))});
    intoFolder.settle();
    EXPECT_TRUE(shelf.files().isEmpty());
    EXPECT_TRUE(intoFolder.files().isEmpty());
}

TEST_F(ShelfFixture, ConvertWritesCopiesAndNeverItsOwnSource) {
    Shelf shelf(folder);
    const QUrl shot = image("Shot 12.png");
    const QUrl text = file("notes.txt", "not an image");
    // notes.txt cannot be read as an image, so it is skipped without stopping the other
    // conversion. The shelf lists the new copy, not the source.
    shelf.convert({shot, text}, "JPEG", "jpg");
    shelf.settle();
    const QString jpg = folder + "/Shot 12.jpg";
    EXPECT_EQ(shelf.files(), QList<QUrl>{QUrl::fromLocalFile(jpg)});
    EXPECT_EQ(QImage(jpg).size(), QSize(6, 4));
    EXPECT_FALSE(QFileInfo::exists(folder + "/notes.jpg"));

    const QUrl inShelf = image("Shelf/own.png");
    const QByteArray before = [&] {
        QFile f(inShelf.toLocalFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The source already lies in the shelf folder, so own.png converted to png would be written
    // onto itself. Its bytes must stay the same, and the list keeps just the earlier Shot 12.jpg.
    shelf.convert({inShelf}, "PNG", "png");
    shelf.settle();
    QFile f(inShelf.toLocalFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(shelf.files().size(), 1);
}

} // namespace

namespace {

TEST_F(ShelfFixture, ClearFolderKeepsOnlyListedFilesAndNeverFollowsALink) {
    Shelf shelf(folder);
    const QUrl listed = file("Shelf/listed.png");
    file("Shelf/unlisted.png");
    file("Shelf/sub/inner.txt");
    const QUrl outside = file("outside/keep.txt");
    // The link is inside the shelf folder and its target outside. Clearing must delete the link
    // itself and leave keep.txt, which a recursive delete through it would take away.
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), folder + "/link"));
    shelf.add({listed});
    bool done = false;
    shelf.clearFolder([&] { done = true; });
    EXPECT_FALSE(done) << "the deletion runs off the main thread";
    shelf.settle();
    EXPECT_TRUE(done);
    // QDir::System also lists broken links, so a link left without its target would still show up
    // here.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"listed.png"});
    EXPECT_TRUE(QFileInfo::exists(outside.toLocalFile()));
}

} // namespace
