// Scene tiles run scripts only through the shared runner's name rule: a picked name is a file name
// inside the Shortcuts folder, never a path out of it.
#include "app/HomeScenes.h"
#include "core/NotchModel.h"
#include "home/HomeTile.h"
#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary root with the Shortcuts folder one level below it, which leaves
// room for a script outside the folder.
struct HomeScenesTest : ::testing::Test {
    QTemporaryDir root;
    QString folder;
    std::unique_ptr<ShortcutsRunner> runner;
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        folder = root.path() + "/Shortcuts";
        QDir().mkpath(folder);
        runner = std::make_unique<ShortcutsRunner>([this] { return folder; });
        // The HUD belongs to the shared model, so one left by an earlier test must not be taken
        // for this one's.
        NotchModel::shared().setHUD(std::nullopt);
    }
    // The script leaves a marker file behind, which proves that it really ran, whatever the HUD
    // says.
    void script(const QString& path, const QString& marker) {
        writeFile(path, "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
        // Without the execute bit the script could not start, and a marker that never appears
        // would no longer show that a name was refused.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Gives an empty string both for no HUD and for a HUD without text.
    QString hudText() const {
        const auto& hud = NotchModel::shared().hud();
        return hud && hud->text ? *hud->text : QString();
    }
};

} // namespace

TEST_F(HomeScenesTest, ATileRunsItsScriptAndSaysSo) {
    const QString marker = root.path() + "/lights-on";
    script(folder + "/Living Room Lights", marker);
    HomeScenes scenes(*runner);
    HomeTile tile("Living Room Lights", false, scenes);
    // mouseClick aims at the widget's centre, so the tile needs a real size first.
    tile.resize(160, 100);
    // Listens before the click, so that a run that ends at once is not missed.
    QSignalSpy ended(runner.get(), &ShortcutsRunner::finished);
    QTest::mouseClick(&tile, Qt::LeftButton);
    // Checked before the event loop runs: the tile has to show its running state from the click
    // itself.
    EXPECT_TRUE(tile.runningShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 5000));
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_EQ(hudText(), "Ran Living Room Lights");
    EXPECT_FALSE(tile.runningShown());
}

TEST_F(HomeScenesTest, APickedNameThatIsAPathRunsNothing) {
    const QString marker = root.path() + "/escaped";
    script(root.path() + "/x", marker); // beside the folder, reachable only as "../x"
    HomeScenes scenes(*runner);
    HomeTile tile("../x", false, scenes);
    tile.resize(160, 100);
    QSignalSpy ended(runner.get(), &ShortcutsRunner::finished);
    QTest::mouseClick(&tile, Qt::LeftButton);
    // A refused name must still report an end, or the tile would wait for a run that never
    // started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 5000));
    // The second argument of finished tells whether the run succeeded.
    EXPECT_FALSE(ended.first().at(1).toBool());
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_EQ(hudText(), "Couldn't run ../x");
}
