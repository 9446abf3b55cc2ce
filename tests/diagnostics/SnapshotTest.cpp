#include "diagnostics/Snapshot.h"

#include "diagnostics/SnapshotSession.h"
#include "diagnostics/SnapshotWindow.h"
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
