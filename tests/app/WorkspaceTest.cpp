// The running applications as the features use them: the player's icon on the main thread from a
// listing made elsewhere, and bringing an application forward by name or identifier.
#include "app/Workspace.h"

#include "platform/base/Clock.h"

#include <QImage>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

using RunningApps::App;

namespace {

// A listing the test changes while the workspace reads it from other threads.
class Listing {
public:
    void set(QList<App> apps) {
        QMutexLocker lock(&m_lock);
        m_apps = std::move(apps);
    }
    QList<App> get() {
        QMutexLocker lock(&m_lock);
        return m_apps;
    }

private:
    QMutex m_lock;
    QList<App> m_apps;
};

class WorkspaceTest : public ::testing::Test {
protected:
    ~WorkspaceTest() override { QThreadPool::globalInstance()->waitForDone(); }
    QList<qint64> activations() {
        QThreadPool::globalInstance()->waitForDone();
        QMutexLocker lock(&activatedLock);
        return std::exchange(activated, {});
    }

    Listing listing;
    QMutex activatedLock;
    QList<qint64> activated;
    Workspace workspace{[this] { return listing.get(); },
                        [this](const App& app) {
                            QMutexLocker lock(&activatedLock);
                            activated << app.pid;
                            return true;
                        }};
};

} // namespace

TEST_F(WorkspaceTest, TheIconComesFromAListingAtMostASecondOld) {
    ScopedManualClock clock;
    QTemporaryDir dir;
    const QString png = dir.filePath("player.png");
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(png));
    listing.set({App{10, QString("org.example.Player"), "Player", png, {1}},
                 App{11, QString("org.example.Second"), "Player", "", {2}},
                 App{12, QString("org.example.Plain"), "Plain", "", {3}}});

    EXPECT_TRUE(workspace.runningIcon("Player").isNull()) << "answered before any listing came back";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !workspace.runningIcon("Player").isNull(); }, 3000));
    const QImage icon = workspace.runningIcon("Player");
    EXPECT_EQ(icon.pixelColor(icon.width() / 2, icon.height() / 2), QColor(Qt::red)) << "the first of that name";
    EXPECT_TRUE(workspace.runningIcon("Plain").isNull()) << "an application without an icon";
    EXPECT_TRUE(workspace.runningIcon("player").isNull()) << "names match exactly";

    // The player quits: its icon goes with the next listing, once the last one is old.
    listing.set({});
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(workspace.runningIcon("Player").isNull()) << "a fresh listing is not asked again";
    clock.clock.advance(1.5);
    EXPECT_TRUE(QTest::qWaitFor([this] { return workspace.runningIcon("Player").isNull(); }, 3000));
}

TEST_F(WorkspaceTest, BroughtForwardByNameOrIdentifier) {
    listing.set({App{10, QString("org.example.Player"), "Player", "", {1}},
                 App{11, QString("org.example.Second"), "Player", "", {2}},
                 App{12, QString("us.zoom.xos"), "Zoom", "", {3}}});
    workspace.activateNamed("Player");
    EXPECT_EQ(activations(), QList<qint64>{10}) << "the first with that name";
    workspace.activateNamed("Nobody");
    EXPECT_TRUE(activations().isEmpty());
    workspace.open("us.zoom.xos");
    EXPECT_EQ(activations(), QList<qint64>{12});
    // Not running and not installed: nothing to activate, nothing started.
    workspace.open("com.example.Absent");
    EXPECT_TRUE(activations().isEmpty());
}
