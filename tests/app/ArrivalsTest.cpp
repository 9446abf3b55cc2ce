// The reactions to new downloads, screenshots and drives.
#include "app/Arrivals.h"
#include "clipboard/Shelf.h"

#include "core/NotchModel.h"
#include "platform/audio/Sounds.h"
#include "platform/files/Defaults.h"
#include "platform/system/Volumes.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"
#include "support/RecordingSounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

TEST(Arrivals, TheScreenshotFolderFallsBackToPicturesThenDesktop) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Starts with neither Pictures nor its Screenshots folder, then adds one at a time. Each new
    // folder must take over from the one before: Desktop, Pictures, Pictures/Screenshots.
    QDir(pictures).removeRecursively();
    EXPECT_EQ(Arrivals::screenshotFolder(), desktop);
    ASSERT_TRUE(QDir().mkpath(pictures));
    EXPECT_EQ(Arrivals::screenshotFolder(), pictures);
    ASSERT_TRUE(QDir().mkpath(pictures + "/Screenshots"));
    EXPECT_EQ(Arrivals::screenshotFolder(), pictures + "/Screenshots");

    const auto chosen = Arrivals::folders(true, true);
    ASSERT_EQ(chosen.size(), 2);
    // The flag in each pair tells the two kinds apart: false for downloads, true for screenshots.
    EXPECT_EQ(chosen[0], std::make_pair(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), false));
    EXPECT_EQ(chosen[1], std::make_pair(pictures + "/Screenshots", true));
    EXPECT_TRUE(Arrivals::folders(false, false).isEmpty());
}

TEST(Arrivals, ADownloadPlaysItsSoundAndNamesTheFile) {
    registerSettingDefaults();
    RecordingSounds sounds;
    // A reference, so it also shows sounds recorded after this line.
    const QStringList& played = sounds.played;
    Defaults::shared().set("sound.downloads", "Glass");
    Arrivals::downloadArrived("/home/u/Downloads/invoice.pdf");
    const auto& hud = NotchModel::shared().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->icon, "arrow.down.circle.fill");
    EXPECT_EQ(hud->text, "invoice.pdf");
    EXPECT_TRUE(hud->action);
    // Comparing the whole list proves that the chosen sound played once and no other did.
    EXPECT_EQ(played, QStringList{*Sounds::eventFor("Glass")});
}

TEST(Arrivals, WithoutAShelfANewCaptureSaysNothing) {
    registerSettingDefaults();
    Shelf::shared().setAvailable(false);
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The name has to pass as a capture. With any other name the missing HUD would prove nothing
    // about the shelf.
    ASSERT_TRUE(image.save(dir.filePath("Screenshot from 2025-03-14.png")));
    Arrivals::screenshotArrived(dir.filePath("Screenshot from 2025-03-14.png"));
    // The order matters: first the workers finish, then the event loop delivers what they queued
    // for this thread. Checking earlier could miss a HUD still on its way.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(NotchModel::shared().hud()) << "no \"Screenshot on Shelf\" for a shelf that holds nothing";
}

TEST(Arrivals, OnlyCapturesGoOntoTheShelf) {
    registerSettingDefaults();
    Shelf::shared().setAvailable(true);
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("holiday.png")));
    // Both files hold the same picture, so only the name can make the difference.
    ASSERT_TRUE(image.save(dir.filePath("Screenshot from 2025-03-14.png")));

    Arrivals::screenshotArrived(dir.filePath("holiday.png"));
    // Waits for background work to end, so that the absence of a HUD is a result and not just an
    // early look.
    settleWorkers();
    EXPECT_FALSE(NotchModel::shared().hud());

    Arrivals::screenshotArrived(dir.filePath("Screenshot from 2025-03-14.png"));
    ASSERT_TRUE(QTest::qWaitFor([] { return NotchModel::shared().hud().has_value(); }, 5000));
    // A copy, because running the action opens the island and may change the shared HUD while it
    // is in use.
    const HUD hud = *NotchModel::shared().hud();
    EXPECT_EQ(hud.text, "Screenshot on Shelf");
    // The HUD carries the captured picture itself, here at its full 8 by 8 pixels.
    EXPECT_EQ(hud.image.size(), QSize(8, 8));
    hud.action();
    EXPECT_TRUE(NotchModel::shared().isOpen());
    EXPECT_EQ(NotchModel::shared().tab(), Tab::Shelf);
    // The shelf is shared by the whole process, so it is switched off again for the tests that
    // follow.
    Shelf::shared().setAvailable(false);
}

TEST(Arrivals, ANewDriveOffersToEjectOnlyWithItsSwitch) {
    registerSettingDefaults();
    Defaults::shared().set("drives.island", false);
    // The HUD's name for the drive is the last part of the mount path: /media/u/BACKUP gives
    // "BACKUP".
    const Volume stick{"/media/u/BACKUP", "/dev/sdb1"};
    Arrivals::volumeMounted(stick);
    EXPECT_FALSE(NotchModel::shared().hud());
    // The same drive is announced again, so the switch is the only thing that changed.
    Defaults::shared().set("drives.island", true);
    Arrivals::volumeMounted(stick);
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "BACKUP · click to eject");
    EXPECT_EQ(NotchModel::shared().hud()->icon, "externaldrive.fill");
}
