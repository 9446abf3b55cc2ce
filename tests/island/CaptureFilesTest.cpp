// Screenshot files: a capture never replaces another, a watermark replaces the file in one step or
// not at all, and the message after our own capture says where it went.
#include "island/Capture.h"

#include "clipboard/Shelf.h"
#include "core/NotchModel.h"
#include "desktop/Watermark.h"
#include "platform/files/Defaults.h"
#include "platform/files/SaveFile.h"
#include "platform/files/Support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QImage filled(QColor c) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(c);
    return image;
}
} // namespace

TEST(CaptureFiles, SameSecondGetsNumberedNames) {
    QTemporaryDir dir;
    const QString stem = "Screenshot 1700000000";
    EXPECT_EQ(Capture::writeNew(filled(Qt::red), dir.path(), stem), dir.path() + "/Screenshot 1700000000.png");
    EXPECT_EQ(Capture::writeNew(filled(Qt::green), dir.path(), stem), dir.path() + "/Screenshot 1700000000 2.png");
    EXPECT_EQ(Capture::writeNew(filled(Qt::blue), dir.path(), stem), dir.path() + "/Screenshot 1700000000 3.png");
    // The first is still the first capture.
    EXPECT_EQ(QImage(dir.path() + "/Screenshot 1700000000.png").pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(Capture::freeName(dir.path(), stem, "png"), dir.path() + "/Screenshot 1700000000 4.png");
    EXPECT_EQ(Capture::freeName(dir.path(), "Screen Recording 1", "mov"), dir.path() + "/Screen Recording 1.mov");
    // No folder to write into: nothing, and no claim of a file.
    EXPECT_TRUE(Capture::writeNew(filled(Qt::red), dir.path() + "/missing", stem).isEmpty());
}

TEST(CaptureFiles, AFullDiskLeavesNoBrokenPicture) {
    QTemporaryDir dir;
    {
        const SaveFile::ScopedSpaceLimit full(64);
        EXPECT_TRUE(Capture::writeNew(filled(Qt::red), dir.path(), "Screenshot 1700000000").isEmpty());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(CaptureFiles, WatermarkReplacesAtomicallyOrLeavesTheCapture) {
    QTemporaryDir dir;
    const QString path = Capture::writeNew(filled(Qt::red), dir.path(), "Screenshot 5");
    ASSERT_FALSE(path.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();

    // No watermark, or one that gives nothing usable: the capture stays byte for byte.
    EXPECT_FALSE(Capture::applyWatermark(path, [](const QImage&) { return std::optional<QImage>(); }));
    EXPECT_FALSE(Capture::applyWatermark(path, [](const QImage&) { return std::optional<QImage>(QImage()); }));
    EXPECT_FALSE(Capture::applyWatermark(path, {}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    f.close();

    EXPECT_TRUE(Capture::applyWatermark(path, [](const QImage& in) {
        QImage out = in;
        out.setPixelColor(0, 0, Qt::white);
        return std::optional<QImage>(out);
    }));
    const QImage marked(path);
    EXPECT_EQ(marked.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(marked.pixelColor(5, 5), QColor(Qt::red));
    // Nothing left over beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Screenshot 5.png"});

    // A file that is not an image is never touched.
    QFile text(dir.path() + "/note.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(
        Capture::applyWatermark(dir.path() + "/note.png", [](const QImage& i) { return std::optional<QImage>(i); }));
}

TEST(CaptureFiles, WithoutAShelfTheMessageSaysWhereTheScreenshotWent) {
    Shelf::shared().setAvailable(false);
    const QString folder = Support::dir("Shelf");
    ASSERT_TRUE(folder.startsWith(QDir::homePath() + "/"));
    QImage shot(12, 8, QImage::Format_RGB32);
    shot.fill(Qt::blue);
    const QString path = Capture::writeNew(shot, folder, "Screenshot 1700000000");
    ASSERT_FALSE(path.isEmpty());

    Capture::delivered(path, shot, false);
    ASSERT_TRUE(NotchModel::shared().hud());
    EXPECT_EQ(NotchModel::shared().hud()->text, "Screenshot saved in ~" + folder.mid(QDir::homePath().size()));
    EXPECT_EQ(NotchModel::shared().hud()->image.size(), shot.size());

    // Once there is a shelf, the capture goes onto it.
    Shelf::shared().setAvailable(true);
    Capture::delivered(path, shot, false);
    EXPECT_EQ(NotchModel::shared().hud()->text, "Screenshot on Shelf");
    EXPECT_TRUE(Shelf::shared().files().contains(QUrl::fromLocalFile(path)));
    ASSERT_TRUE(NotchModel::shared().hud()->action);
    const auto open = NotchModel::shared().hud()->action;
    open();
    EXPECT_EQ(NotchModel::shared().tab(), Tab::Shelf);
}

// The program's own watermark, its settings read before the worker runs: "My Name" at the bottom
// right at half opacity, later changes of the settings not seen by the capture already under way.
TEST(CaptureFiles, TheScreenshotCarriesTheNameAtTheBottomRight) {
    QTemporaryDir dir;
    QImage black(600, 400, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString path = Capture::writeNew(black, dir.path(), "Screenshot 7");
    Defaults& d = Defaults::shared();
    d.set("watermark.text", "My Name");
    const Capture::WatermarkFn marker = Watermark::marker();
    d.set("watermark.position", "Top Left");
    ASSERT_TRUE(Capture::applyWatermark(path, marker));
    d.remove("watermark.text");
    d.remove("watermark.position");
    const QImage marked(path);
    int brightest = 0;
    QRect lit;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (const int v = qRed(marked.pixel(x, y)); v > 8) {
                brightest = std::max(brightest, v);
                lit |= QRect(x, y, 1, 1);
            }
    ASSERT_FALSE(lit.isEmpty());
    EXPECT_GT(lit.left(), 300);
    EXPECT_GT(lit.top(), 300);
    EXPECT_NEAR(brightest, 128, 3);
}
