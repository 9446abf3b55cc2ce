// Folder watching on a real temporary folder: new entries once, downloads only when finished,
// renames and deletes.
#include "core/NewFileWatcher.h"
#include "platform/base/Clock.h"
#include "platform/files/FolderListing.h"
#include "support/OffMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct NewFileWatcherTest : ::testing::Test {
    ScopedManualClock time;
    QTemporaryDir dir;
    QStringList reported;
    std::unique_ptr<NewFileWatcher> watcher;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        touch("there-before.pdf");
        watcher = std::make_unique<NewFileWatcher>(dir.path(), [this](const QString& p) { reported << p; });
        ASSERT_TRUE(watcher->watching());
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->scans() >= 1; }, 5000));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void touch(const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Does something to the folder and waits for the look it causes, once the burst's delay is over.
    template <class F> void change(F&& fn) {
        const int before = watcher->scans();
        fn();
        // The kernel's report has come in: the look waits for the rest of the burst.
        ASSERT_TRUE(QTest::qWaitFor([&] { return time.clock.pending() == 1; }, 5000));
        EXPECT_EQ(watcher->scans(), before);
        time.clock.advance(FolderListing::kDelay);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->scans() > before; }, 5000));
        // A burst split over two looks would show here as a second look on its way.
        ASSERT_TRUE(settleQueued());
        EXPECT_EQ(time.clock.pending(), 0);
        EXPECT_EQ(watcher->scans(), before + 1);
    }
    QStringList names() const {
        QStringList out;
        for (const QString& p : reported) out << QFileInfo(p).fileName();
        return out;
    }
};

} // namespace

TEST_F(NewFileWatcherTest, NewEntriesAreReportedOnceAndOldOnesNever) {
    change([&] { touch("report.pdf"); });
    EXPECT_EQ(reported, QStringList{path("report.pdf")});
    change([&] { touch(".hidden"); });
    change([&] { QFile::remove(path("there-before.pdf")); });
    EXPECT_EQ(names(), QStringList{"report.pdf"});
}

TEST_F(NewFileWatcherTest, ADownloadUnderAnInProgressNameIsReportedUnderItsFinalName) {
    for (const char* ext : {"crdownload", "part", "download", "partial", "tmp", "PART"}) {
        const QString partial = QString("movie-%1.mp4.%2").arg(ext, ext);
        const qsizetype before = reported.size();
        change([&] { touch(partial); });
        EXPECT_EQ(reported.size(), before) << ext;
        change([&] { QFile::rename(path(partial), path(QString("movie-%1.mp4").arg(ext))); });
    }
    EXPECT_EQ(names(), (QStringList{"movie-crdownload.mp4", "movie-part.mp4", "movie-download.mp4", "movie-partial.mp4",
                                    "movie-tmp.mp4", "movie-PART.mp4"}));
}

TEST_F(NewFileWatcherTest, AFinalNameBesideItsPartIsHeldUntilThePartIsGone) {
    // One browser makes the final name empty at the start and renames the part over it at the end.
    change([&] {
        touch("paper.pdf");
        touch("paper.pdf.part");
    });
    EXPECT_TRUE(reported.isEmpty());
    change([&] { touch("unrelated.txt"); });
    EXPECT_EQ(names(), QStringList{"unrelated.txt"});
    change([&] {
        ASSERT_EQ(::rename(QFile::encodeName(path("paper.pdf.part")), QFile::encodeName(path("paper.pdf"))), 0);
    });
    EXPECT_EQ(names(), (QStringList{"unrelated.txt", "paper.pdf"}));

    // A cancelled download: the held name goes with its part and is never reported.
    change([&] {
        touch("big.iso");
        touch("big.iso.part");
    });
    change([&] {
        QFile::remove(path("big.iso.part"));
        QFile::remove(path("big.iso"));
    });
    EXPECT_EQ(names(), (QStringList{"unrelated.txt", "paper.pdf"}));
}

TEST_F(NewFileWatcherTest, RenamesAndDeletes) {
    change([&] { QFile::rename(path("there-before.pdf"), path("renamed.pdf")); });
    EXPECT_EQ(names(), QStringList{"renamed.pdf"});
    change([&] { QFile::remove(path("renamed.pdf")); });
    EXPECT_EQ(names(), QStringList{"renamed.pdf"});
    // Gone and back again under the same name: news again.
    change([&] { touch("renamed.pdf"); });
    EXPECT_EQ(names(), (QStringList{"renamed.pdf", "renamed.pdf"}));
    change([&] { QDir(dir.path()).mkdir("Folder"); });
    EXPECT_EQ(names().last(), "Folder");
}

TEST(NewFileWatcher, AFolderThatCannotBeWatchedStaysSilent) {
    ScopedManualClock time;
    int calls = 0;
    NewFileWatcher w(QDir::tempPath() + "/lumbra-no-such-folder-here", [&](const QString&) { ++calls; });
    EXPECT_FALSE(w.watching());
    // No look was started: none is on the pool or comes back to the loop.
    settleWorkers();
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(time.clock.pending(), 0);
    EXPECT_EQ(w.scans(), 0);
    EXPECT_EQ(calls, 0);
}
