// The folder watch on real folders: writes in place, replacing renames and removals are seen, and
// a folder that is missing at first, or goes away, is waited for.
#include "platform/files/FolderWatch.h"
#include "platform/base/Clock.h"
#include "support/OffMain.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct FolderWatchTest : ::testing::Test {
    ScopedManualClock time;
    QTemporaryDir dir;
    int changes = 0;
    std::unique_ptr<FolderWatch> watch;

    void watchAt(const QString& folder) {
        watch = std::make_unique<FolderWatch>(folder);
        QObject::connect(watch.get(), &FolderWatch::changed, [this] { ++changes; });
    }
    // Does something and expects one report for it, once the burst has settled.
    void expectReport(const char* what, const std::function<void()>& fn) {
        const int before = changes;
        fn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return time.clock.pending() >= 1; }, 10000)) << what;
        EXPECT_EQ(changes, before) << what << ": reported before the burst settled";
        time.clock.advance(FolderWatch::kSettle);
        ASSERT_TRUE(settleQueued());
        EXPECT_EQ(changes, before + 1) << what;
    }
};

} // namespace

TEST_F(FolderWatchTest, SeesEveryKindOfChangeInTheFolder) {
    const QString path = dir.filePath("Assertions.json");
    writeFile(path, "{}");
    watchAt(dir.path());
    ASSERT_TRUE(watch->watchingFolder());
    expectReport("a write in place", [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("{\"a\":1}");
    });
    expectReport("a replacing rename", [&] {
        writeFile(dir.filePath(".new"), "{}");
        ASSERT_TRUE(
            ::rename(QFile::encodeName(dir.filePath(".new")).constData(), QFile::encodeName(path).constData()) == 0);
    });
    expectReport("a removal", [&] { ASSERT_TRUE(QFile::remove(path)); });
    expectReport("a new file", [&] { writeFile(dir.filePath("ModeConfigurations.json"), "{}"); });
}

TEST_F(FolderWatchTest, WaitsForAFolderThatIsNotThereYetAndForOneThatWentAway) {
    const QString folder = dir.filePath("DoNotDisturb/DB");
    watchAt(folder);
    EXPECT_FALSE(watch->watchingFolder());
    // The parents come one by one; only the folder's arrival is news.
    ASSERT_TRUE(QDir().mkdir(dir.filePath("DoNotDisturb")));
    ASSERT_TRUE(settleQueued());
    expectReport("the folder made", [&] { ASSERT_TRUE(QDir().mkdir(folder)); });
    EXPECT_TRUE(watch->watchingFolder());
    expectReport("a file in the new folder", [&] { writeFile(folder + "/Assertions.json", "{}"); });

    expectReport("the folder removed", [&] { ASSERT_TRUE(QDir(dir.filePath("DoNotDisturb")).removeRecursively()); });
    EXPECT_FALSE(watch->watchingFolder());
    expectReport("the folder made again", [&] { ASSERT_TRUE(QDir().mkpath(folder)); });
    EXPECT_TRUE(watch->watchingFolder());
    expectReport("a file in the folder made again", [&] { writeFile(folder + "/Assertions.json", "{}"); });
}
