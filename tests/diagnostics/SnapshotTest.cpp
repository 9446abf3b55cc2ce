#include "diagnostics/Snapshot.h"

#include "diagnostics/SnapshotSession.h"
#include "diagnostics/SnapshotWindow.h"
#include "core/NotchModel.h"
#include "desktop/WindowDragSnap.h"
#include "media/Calls.h"
#include "media/NowPlaying.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Snapshot::Scene;

namespace {
QStringList names(const QList<Scene>& list) {
    QStringList out;
    for (const Scene& s : list) out << s.name;
    return out;
}
} // namespace

TEST(SnapshotDriver, PrefixKeepsListOrderAndIsCaseSensitive) {
    const QList<Scene> list{{"00-closed", {}}, {"46-now-playing", {}}, {"10-tab-home", {}},
                            {"44-launcher-wheel", {}}, {"47b-pill-lyric", {}}};
    struct Case {
        std::optional<QString> only;
        QStringList expected;
    };
    const Case cases[] = {
        {std::nullopt, names(list)},
        {QString(""), names(list)},
        {QString("4"), {"46-now-playing", "44-launcher-wheel", "47b-pill-lyric"}},
        {QString("47b"), {"47b-pill-lyric"}},
        {QString("10-TAB"), {}},
        {QString("settings"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(Snapshot::select(list, c.only)), c.expected) << c.only.value_or("(none)").toStdString();
}

TEST(SnapshotDriver, WindowSizeFollowsTheExactPrefix) {
    EXPECT_EQ(Snapshot::windowSize(std::nullopt), QSize(1000, 640));
    EXPECT_EQ(Snapshot::windowSize(QString("51")), QSize(1580, 1000));
    EXPECT_EQ(Snapshot::windowSize(QString("52")), QSize(1000, 1300));
    EXPECT_EQ(Snapshot::windowSize(QString("51-desktop-widgets")), QSize(1000, 640));
    EXPECT_EQ(Snapshot::windowSize(QString("5")), QSize(1000, 640));
}

TEST(SnapshotDriver, FlatImagesAreTold) {
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(QColor(89, 89, 89));
    EXPECT_TRUE(Snapshot::isFlat(image));
    image.setPixelColor(39, 29, Qt::black);
    EXPECT_FALSE(Snapshot::isFlat(image));
    EXPECT_TRUE(Snapshot::isFlat(QImage()));
}

TEST(SnapshotDriver, PNGsAreWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath("a.png");
    ASSERT_TRUE(Snapshot::writePNG(image, path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.read().pixelColor(3, 3), QColor(Qt::red));
    // Replaced, not appended.
    image.fill(Qt::blue);
    ASSERT_TRUE(Snapshot::writePNG(image, path));
    EXPECT_EQ(QImage(path).pixelColor(3, 3), QColor(Qt::blue));

    EXPECT_FALSE(Snapshot::writePNG(image, dir.filePath("missing/folder/b.png")));
    EXPECT_FALSE(Snapshot::writePNG(QImage(), dir.filePath("c.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("c.png")));
}

// The capture comes after the scene's 2.5 s on the frozen clock: work due by then has run.
TEST(SnapshotSessionTest, ScenesStandTheirTimeAndCaptureTheWindow) {
    SnapshotSession session;
    bool early = false, late = false;
    QWidget* view = nullptr;
    const QImage image = session.play({"x", [&](SnapshotWindow& w) {
                                           view = new QWidget;
                                           view->setAutoFillBackground(true);
                                           QPalette p;
                                           p.setColor(QPalette::Window, Qt::red);
                                           view->setPalette(p);
                                           w.setRoot(view);
                                           Clock::current().after(2.0, nullptr, [&] { early = true; });
                                           Clock::current().after(3.0, nullptr, [&] { late = true; });
                                       }});
    EXPECT_TRUE(early);
    EXPECT_FALSE(late);
    EXPECT_EQ(session.window().root(), view);
    EXPECT_EQ(image.size(), QSize(1000, 640));
    EXPECT_EQ(image.pixelColor(500, 320), QColor(Qt::red));

    // The island again: the stand-alone view is gone.
    QPointer<QWidget> old(view);
    session.window().showIsland();
    EXPECT_TRUE(old.isNull());
}

TEST(SnapshotSessionTest, WhatScenesSetIsGoneAfterTheRun) {
    Defaults& d = Defaults::shared();
    d.set("lyrics.enabled", false);
    d.sync();
    QFile file(Defaults::standardPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        SnapshotSession session;
        session.play({"x", [&](SnapshotWindow&) {
                          d.set("lyrics.enabled", true);
                          d.set("minimal.enabled", true);
                      }});
        EXPECT_TRUE(d.boolValue("lyrics.enabled"));
    }
    EXPECT_FALSE(d.boolValue("lyrics.enabled"));
    EXPECT_FALSE(d.hasStored("minimal.enabled"));
    d.sync();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(SnapshotScenes, NamesAreUniqueFileNames) {
    QSet<QString> seen;
    for (const Scene& s : Snapshot::scenes()) {
        EXPECT_FALSE(seen.contains(s.name)) << s.name.toStdString();
        seen.insert(s.name);
        EXPECT_FALSE(s.name.contains('/')) << s.name.toStdString();
        EXPECT_TRUE(s.setUp != nullptr) << s.name.toStdString();
    }
}

TEST(SnapshotScenes, IslandScenesComeInTheirOrder) {
    const QStringList expected{
        "00-closed", "01-hud-volume", "02-hud-download", "02c-hud-charging", "02d-hud-drain-charger", "02b-hud-long",
        "03-call", "04-call-open",
        "10-tab-home", "11-tab-nowPlaying", "12-tab-mixer", "13-tab-shelf", "14-tab-clipboard", "15-tab-calculator",
        "16-tab-notes", "17-tab-reminders", "18-tab-aiUsage", "19-tab-apps", "20-tab-timer", "21-tab-calendar",
        "22-tab-todo", "23-tab-search", "24-tab-translate", "25-tab-emoji", "26-tab-launcher", "27-tab-shortcuts",
        "28-tab-rolleo", "29-tab-terminal", "30-tab-focus", "32-tab-stocks", "33-tab-activity",
        "34-tab-notifications", "35-tab-homeKit", "36-tab-quickSettings", "37-tab-allTools",
        "40-page-battery", "40-page-stats", "40-page-ports", "41-minimal", "42-beside-notch", "43-snap-zones",
        "46-now-playing", "46-now-playing-outputs", "46b-now-playing-lyrics-on", "46c-now-playing-switches-off",
        "46d-pill-visualizer-off", "46e-peek-visualizer-off", "46f-now-playing-no-lyrics", "47-peek-music",
        "47b-pill-lyric", "47c-pill-interlude", "47d-pill-backing", "47-peek-timer",
        "05-virtual-notch", "05b-virtual-notch-open"};
    EXPECT_EQ(names(Snapshot::scenes()), expected);
}

namespace {
// Plays the scenes of the list up to and including `last`, as a full run would.
QImage playUpTo(SnapshotSession& session, const QString& last, const std::optional<QString>& only = std::nullopt) {
    QImage image;
    for (const Scene& s : Snapshot::select(Snapshot::scenes(), only)) {
        image = session.play(s);
        if (s.name == last) break;
    }
    return image;
}
} // namespace

TEST(SnapshotScenes, TheLongHUDWidensThePillPastTheVolumeHUD) {
    SnapshotSession session;
    NotchModel& m = NotchModel::shared();
    playUpTo(session, "01-hud-volume");
    ASSERT_TRUE(m.hud() && m.hud()->level);
    const double volume = m.size().width();
    playUpTo(session, "02b-hud-long", QString("02b"));
    ASSERT_TRUE(m.hud() && m.hud()->text);
    EXPECT_GT(m.size().width(), volume);
    // Set without expiry: the HUD outlasts the scene's time.
    EXPECT_TRUE(m.hud().has_value());
}

TEST(SnapshotScenes, StateCarriesOverFromSceneToScene) {
    SnapshotSession session;
    NotchModel& m = NotchModel::shared();
    playUpTo(session, "04-call-open");
    // The call of "03-call" is still on while the panel opens.
    EXPECT_TRUE(Calls::shared().active().has_value());
    EXPECT_FALSE(m.hud().has_value());
    EXPECT_TRUE(m.isOpen());
    EXPECT_EQ(m.tab(), Tab::NowPlaying);
    playUpTo(session, "10-tab-home", QString("10"));
    EXPECT_FALSE(Calls::shared().active().has_value());
    playUpTo(session, "46d-pill-visualizer-off", QString("4"));
    // Music from "46-now-playing", the switches of "46c" and no snap zones.
    EXPECT_FALSE(m.isOpen());
    EXPECT_TRUE(NowPlaying::shared().showsActivity());
    EXPECT_FALSE(WindowDragSnap::shared().active());
    EXPECT_FALSE(Defaults::shared().boolValue("visualizer.enabled"));
    ASSERT_TRUE(m.activity().has_value());
    EXPECT_EQ(m.activity()->kind, Activity::Kind::Music);
}

TEST(SnapshotScenes, LyricScenesSingTheLineDueAtTheCapture) {
    SnapshotSession session;
    playUpTo(session, "47b-pill-lyric", QString("47b"));
    auto sung = NowPlaying::shared().sung(now());
    ASSERT_TRUE(sung.has_value());
    // 5.5 s plus the scene's 2.5 s into the line from 3 s to 9 s.
    EXPECT_EQ(sung->first.text, "Paper boats on the river, I have been counting every single light");
    EXPECT_NEAR(sung->second, 5.0 / 6.0, 1e-9);
    playUpTo(session, "47c-pill-interlude", QString("47c"));
    sung = NowPlaying::shared().sung(now());
    ASSERT_TRUE(sung.has_value());
    EXPECT_TRUE(sung->first.text.isEmpty());
    playUpTo(session, "47d-pill-backing", QString("47d"));
    sung = NowPlaying::shared().sung(now());
    ASSERT_TRUE(sung.has_value());
    EXPECT_EQ(sung->first.background, QString("we kept on dancing anyway"));
    EXPECT_TRUE(NowPlaying::shared().hasBackgroundVocals());
}

TEST(SnapshotScenes, TheVirtualNotchIs190Wide) {
    SnapshotSession session;
    playUpTo(session, "05-virtual-notch", QString("05"));
    NotchModel& m = NotchModel::shared();
    EXPECT_EQ(m.notch(), QSizeF(190, 24));
    EXPECT_FALSE(m.isOpen());
    playUpTo(session, "05b-virtual-notch-open", QString("05b"));
    EXPECT_TRUE(m.isOpen());
    EXPECT_EQ(m.tab(), Tab::Home);
}
