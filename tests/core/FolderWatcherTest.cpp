// Folder watching on a real temporary folder: new entries once, downloads only when finished,
// renames and deletes; and the reactions of the download and screenshot watchers.
#include "clipboard/Shelf.h"
#include "core/FolderWatcher.h"
#include "core/NotchModel.h"
#include "core/Watchers.h"
#include "platform/Defaults.h"
#include "platform/Sounds.h"
#include "platform/Volumes.h"
#include "settings/SettingsData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests synchronise on the watcher's scan count and then compare what its callback collected.
// reported is declared before watcher, so the watcher is destroyed first and its callback cannot
// write to a list that is gone.
struct FolderWatcherTest : ::testing::Test {
    QTemporaryDir dir;
    QStringList reported;
    std::unique_ptr<FolderWatcher> watcher;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Made before the watcher exists, so this entry counts as old and must not be reported.
        touch("there-before.pdf");
        watcher = std::make_unique<FolderWatcher>(dir.path(), [this](const QString& p) { reported << p; }, 20);
        ASSERT_TRUE(watcher->watching());
        // Changes start only after the first look is done, so that a test's own new file is not
        // taken for one that was there from the start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->scans() >= 1; }, 5000));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void touch(const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Does something to the folder and waits for the look it causes.
    template <class F> void change(F&& fn) {
        // The count is read before fn() runs. Read afterwards, it could already include the look
        // being waited for, and the wait would time out.
        const int before = watcher->scans();
        fn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->scans() > before; }, 5000));
        // A burst split over two looks would show here as a late extra report.
        QTest::qWait(60);
    }
    QStringList names() const {
        QStringList out;
        for (const QString& p : reported) out << QFileInfo(p).fileName();
        return out;
    }
};

} // namespace

TEST_F(FolderWatcherTest, NewEntriesAreReportedOnceAndOldOnesNever) {
    change([&] { touch("report.pdf"); });
    EXPECT_EQ(reported, QStringList{path("report.pdf")});
    // A hidden file and a deletion each cause a look but add nothing to the list.
    change([&] { touch(".hidden"); });
    change([&] { QFile::remove(path("there-before.pdf")); });
    EXPECT_EQ(names(), QStringList{"report.pdf"});
}

TEST_F(FolderWatcherTest, ADownloadUnderAnInProgressNameIsReportedUnderItsFinalName) {
    // "PART" shows that the suffix is matched without regard to case. In one round
    // movie-part.mp4.part appears, nothing is reported, and its rename gives movie-part.mp4.
    for (const char* ext : {"crdownload", "part", "download", "partial", "tmp", "PART"}) {
        const QString partial = QString("movie-%1.mp4.%2").arg(ext, ext);
        const qsizetype before = reported.size();
        change([&] { touch(partial); });
        EXPECT_EQ(reported.size(), before) << ext;
        change([&] { QFile::rename(path(partial), path(QString("movie-%1.mp4").arg(ext))); });
    }
    EXPECT_EQ(names(), (QStringList{"movie-crdownload.mp4", "movie-part.mp4", "movie-download.mp4",
                                    "movie-partial.mp4", "movie-tmp.mp4", "movie-PART.mp4"}));
}

TEST_F(FolderWatcherTest, AFinalNameBesideItsPartIsHeldUntilThePartIsGone) {
    // One browser makes the final name empty at the start and renames the part over it at the end.
    change([&] {
        touch("paper.pdf");
        touch("paper.pdf.part");
    });
    EXPECT_TRUE(reported.isEmpty());
    // Another entry causes a fresh look while the part is still there: the new file is reported,
    // and paper.pdf stays held.
    change([&] { touch("unrelated.txt"); });
    EXPECT_EQ(names(), QStringList{"unrelated.txt"});
    // The plain rename() call is needed because QFile::rename refuses to replace an existing file,
    // and here the final name already exists.
    change([&] { ASSERT_EQ(::rename(QFile::encodeName(path("paper.pdf.part")), QFile::encodeName(path("paper.pdf"))), 0); });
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

TEST_F(FolderWatcherTest, RenamesAndDeletes) {
    // A rename counts as a new entry under the new name, even for a file that was there before the
    // watcher.
    change([&] { QFile::rename(path("there-before.pdf"), path("renamed.pdf")); });
    EXPECT_EQ(names(), QStringList{"renamed.pdf"});
    change([&] { QFile::remove(path("renamed.pdf")); });
    EXPECT_EQ(names(), QStringList{"renamed.pdf"});
    // Gone and back again under the same name: news again.
    change([&] { touch("renamed.pdf"); });
    EXPECT_EQ(names(), (QStringList{"renamed.pdf", "renamed.pdf"}));
    // Folders are reported just like files.
    change([&] { QDir(dir.path()).mkdir("Folder"); });
    EXPECT_EQ(names().last(), "Folder");
}

TEST(FolderWatcher, AFolderThatCannotBeWatchedStaysSilent) {
    int calls = 0;
    FolderWatcher w(QDir::tempPath() + "/lumbra-no-such-folder-here", [&](const QString&) { ++calls; }, 20);
    EXPECT_FALSE(w.watching());
    // Gives a stray timer or callback the time to show itself before the counters are checked.
    QTest::qWait(50);
    EXPECT_EQ(w.scans(), 0);
    EXPECT_EQ(calls, 0);
}

TEST(Watchers, TheScreenshotFolderFallsBackToPicturesThenDesktop) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The fallback is walked from its far end: without Pictures the desktop is chosen, then
    // Pictures once it exists, then its Screenshots subfolder. Each step builds on the folders
    // made before it.
    QDir(pictures).removeRecursively();
    EXPECT_EQ(Watchers::screenshotFolder(), desktop);
    ASSERT_TRUE(QDir().mkpath(pictures));
    EXPECT_EQ(Watchers::screenshotFolder(), pictures);
    ASSERT_TRUE(QDir().mkpath(pictures + "/Screenshots"));
    EXPECT_EQ(Watchers::screenshotFolder(), pictures + "/Screenshots");

    const auto chosen = Watchers::folders(true, true);
    ASSERT_EQ(chosen.size(), 2);
    // The flag in the pair tells the two apart: false for the download folder, true for the
    // screenshot folder.
    EXPECT_EQ(chosen[0], std::make_pair(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), false));
    EXPECT_EQ(chosen[1], std::make_pair(pictures + "/Screenshots", true));
    EXPECT_TRUE(Watchers::folders(false, false).isEmpty());
}

TEST(Watchers, ADownloadPlaysItsSoundAndNamesTheFile) {
    registerSettingDefaults();
    QStringList played;
    // Collects the sound ids instead of playing them. The lambda refers to the local list, so the
    // empty player is installed again before the test ends.
    Sounds::installPlayer([&](const QString& id) { played << id; });
    Defaults::shared().set("sound.downloads", "Glass");
    Watchers::downloadArrived("/home/u/Downloads/invoice.pdf");
    Sounds::installPlayer({});
    const auto& hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->icon, "arrow.down.circle.fill");
    EXPECT_EQ(hud->text, "invoice.pdf");
    EXPECT_TRUE(hud->action);
    // The setting holds the name "Glass", but the player receives the event id that eventFor()
    // gives for it.
    EXPECT_EQ(played, QStringList{*Sounds::eventFor("Glass")});
}

TEST(Watchers, WithoutAShelfANewCaptureSaysNothing) {
    registerSettingDefaults();
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("Screenshot from 2025-03-14.png")));
    Watchers::screenshotArrived(dir.filePath("Screenshot from 2025-03-14.png"));
    // Drains the global pool first and then the main thread's queue, since a worker may post its
    // result there. Without both, the check below could pass merely because it came too early.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(NotchModel::shared().hud()) << "no \"Screenshot on Shelf\" for a shelf that holds nothing";
}

TEST(Watchers, OnlyCapturesGoOntoTheShelf) {
    registerSettingDefaults();
    // The shared shelf outlives this test, so it is switched off again on the last line; the test
    // of a missing shelf depends on that state.
    Shelf::shared().setAvailable(true);
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("holiday.png")));
    ASSERT_TRUE(image.save(dir.filePath("Screenshot from 2025-03-14.png")));

    // Both files hold the same picture, so the name alone decides: holiday.png is ignored, the
    // "Screenshot from" file is taken.
    Watchers::screenshotArrived(dir.filePath("holiday.png"));
    QTest::qWait(100);
    EXPECT_FALSE(NotchModel::shared().hud());

    Watchers::screenshotArrived(dir.filePath("Screenshot from 2025-03-14.png"));
    ASSERT_TRUE(QTest::qWaitFor([] { return NotchModel::shared().hud().has_value(); }, 5000));
    // A copy, not a reference, because running the action changes the model that holds the HUD.
    const HUD hud = *NotchModel::shared().hud();
    EXPECT_EQ(hud.text, "Screenshot on Shelf");
    EXPECT_EQ(hud.image.size(), QSize(8, 8));
    // Calls what a click on the message would run: the island opens on the shelf tab.
    hud.action();
    EXPECT_TRUE(NotchModel::shared().isOpen());
    EXPECT_EQ(NotchModel::shared().tab(), Tab::Shelf);
    Shelf::shared().setAvailable(false);
}

TEST(Watchers, ANewDriveOffersToEjectOnlyWithItsSwitch) {
    registerSettingDefaults();
    Defaults::shared().set("drives.island", false);
    // The label comes from the last part of the mount path, /media/u/BACKUP, not from the device
    // name.
    const Volume stick{"/media/u/BACKUP", "/dev/sdb1"};
    // The same drive is announced twice, with only the switch changed between, so the switch alone
    // explains the message.
    Watchers::volumeMounted(stick);
    EXPECT_FALSE(NotchModel::shared().hud());
    Defaults::shared().set("drives.island", true);
    Watchers::volumeMounted(stick);
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "BACKUP · click to eject");
    EXPECT_EQ(NotchModel::shared().hud()->icon, "externaldrive.fill");
}
