/*
 * Checks how a photo path becomes a picture, first through the static calls and then through the
 * widget. names() lists a folder's image names, due() gives the path whose turn it is at a given
 * second, and pick() returns the picture for a folder or a single file, null when nothing is
 * usable. The view tests drive choose() through a replaceable chooser and read the stored path
 * back from Defaults::shared(). That chooser is static and outlives a test, so a test that sets it
 * clears it again before its captured locals go.
 */
#include "widgets/PhotoWidget.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/IslandButton.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A failed ASSERT returns from this helper alone; the calling test records the failure and carries
// on.
void writeImage(const QString& path, QColor color, const char* format = "PNG") {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// The destructor of f closes the file, so the bytes are written by the time the caller looks at
// it. Putting plain text under an image name gives a file that is listed but cannot be decoded.
void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// An instant in the given half hour since 1970.
QDateTime halfHour(qint64 n) { return QDateTime::fromSecsSinceEpoch(n * 1800 + 17, Qt::UTC); }

} // namespace

TEST(PhotoWidgetPick, FolderFileAndEmpty) {
    QTemporaryDir dir;
    writeImage(dir.filePath("a.png"), Qt::red);
    writeText(dir.filePath("notes.txt"), "not an image");
    EXPECT_EQ(PhotoWidget::names(dir.path()), QStringList{"a.png"});
    EXPECT_FALSE(PhotoWidget::pick(dir.path()).isNull());
    EXPECT_FALSE(PhotoWidget::pick(dir.filePath("a.png")).isNull());
    EXPECT_TRUE(PhotoWidget::pick(QString()).isNull());
    EXPECT_TRUE(PhotoWidget::pick(dir.filePath("notes.txt")).isNull());
}

// Files holding just "x" are listed, so names() goes by the extension, whatever its case, and not
// by the content. The order is by character code: "10" comes before "2", and capitals before small
// letters.
TEST(PhotoWidgetPick, NamesAndOrder) {
    QTemporaryDir dir;
    for (const char* name : {"2.jpg", "10.jpg", "Photo.HEIC", "B.jpg", "a.jpg", "scan.tif", "README"})
        writeText(dir.filePath(name), "x");
    EXPECT_EQ(PhotoWidget::names(dir.path()), QStringList({"10.jpg", "2.jpg", "B.jpg", "Photo.HEIC", "a.jpg"}));
    QTemporaryDir tif;
    writeText(tif.filePath("scan.tif"), "x");
    EXPECT_TRUE(PhotoWidget::names(tif.path()).isEmpty());
    EXPECT_TRUE(PhotoWidget::due(tif.path(), 0).isEmpty());
}

// The index is the number of half hours since 1970 modulo the number of names: 1000001 % 2 = 1
// gives two.png, 1000002 % 2 = 0 gives one.png.
TEST(PhotoWidgetPick, TheIndexFollowsTheHalfHour) {
    QTemporaryDir dir;
    writeImage(dir.filePath("one.png"), Qt::red);
    writeImage(dir.filePath("two.png"), Qt::blue);
    ScopedManualClock clock(halfHour(1000001));
    EXPECT_EQ(PhotoWidget::pick(dir.path()).pixelColor(0, 0), QColor(Qt::blue)); // odd: the second name
    clock.clock.setNow(halfHour(1000002));
    EXPECT_EQ(PhotoWidget::pick(dir.path()).pixelColor(0, 0), QColor(Qt::red));
    // Three names cycle in order.
    writeText(dir.filePath("three.jpg"), "x");
    // The sorted names are now one.png, three.jpg, two.png. Half hour 3 gives 3 % 3 = 0, the first
    // name, and 4 gives 1. Second 8999 still divides down to 4, and second 9000 starts half hour
    // 5, index 2.
    EXPECT_EQ(PhotoWidget::due(dir.path(), 3 * 1800), dir.filePath("one.png"));
    EXPECT_EQ(PhotoWidget::due(dir.path(), 4 * 1800), dir.filePath("three.jpg"));
    EXPECT_EQ(PhotoWidget::due(dir.path(), 5 * 1800 - 1), dir.filePath("three.jpg"));
    EXPECT_EQ(PhotoWidget::due(dir.path(), 5 * 1800), dir.filePath("two.png"));
}

TEST(PhotoWidgetPick, NothingUsableGivesNone) {
    QTemporaryDir dir;
    // A deleted folder.
    const QString gone = dir.filePath("gone");
    QDir().mkpath(gone);
    writeImage(gone + "/a.png", Qt::red);
    QDir(gone).removeRecursively();
    EXPECT_TRUE(PhotoWidget::pick(gone).isNull());
    // A damaged file carrying an image name, and a folder named like a picture.
    writeText(dir.filePath("broken.png"), "not really");
    EXPECT_TRUE(PhotoWidget::pick(dir.filePath("broken.png")).isNull());
    QDir().mkpath(dir.filePath("album/x.jpg"));
    EXPECT_TRUE(PhotoWidget::pick(dir.filePath("album")).isNull());
    // A pipe must give none at once instead of waiting for a writer.
    const QString fifo = dir.filePath("pipe/p.jpg");
    QDir().mkpath(dir.filePath("pipe"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(PhotoWidget::pick(fifo).isNull());
    EXPECT_TRUE(PhotoWidget::pick(dir.filePath("pipe")).isNull());
    // A device without an end: reading it until the data stops would never return.
    EXPECT_TRUE(PhotoWidget::pick("/dev/zero").isNull());
}

TEST(PhotoWidgetView, PromptUntilAPictureIsChosen) {
    QTemporaryDir dir;
    writeImage(dir.filePath("a.png"), Qt::green);
    PhotoWidget w;
    w.resize(170, 170);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.showsImage());
    EXPECT_FALSE(w.prompt()->isHidden());
    // The button's whole title fits the widget's 170 px.
    auto* button = w.prompt()->findChild<IslandButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Choose Photo or Folder…");
    // A button narrower than its size hint would cut the title short, so both the width and the
    // position inside the widget are checked.
    EXPECT_GE(button->width(), button->sizeHint().width());
    EXPECT_TRUE(w.rect().contains(QRect(button->mapTo(&w, QPoint(0, 0)), button->size())));
    // A cancelled chooser keeps the previous path.
    PhotoWidget::setChooser([] { return std::optional<QString>(); });
    // An empty optional stands for cancelling. Nothing was stored before, so the key must still be
    // missing afterwards.
    PhotoWidget::choose();
    EXPECT_FALSE(Defaults::shared().contains(PhotoWidget::kKey));
    PhotoWidget::setChooser([&dir] { return std::optional<QString>(dir.path()); });
    PhotoWidget::choose();
    // The chooser holds a reference to dir, which ends with this test.
    PhotoWidget::setChooser({});
    EXPECT_EQ(Defaults::shared().stringOr(PhotoWidget::kKey, QString()), dir.path());
    // No event loop runs between choose() and these checks, so the open widget has to take up the
    // new path within the call.
    EXPECT_TRUE(w.showsImage());
    EXPECT_TRUE(w.prompt()->isHidden());
    EXPECT_EQ(w.image().pixelColor(0, 0), QColor(Qt::green));
}

TEST(PhotoWidgetPick, AFileOverTheCapIsNotOpened) {
    QTemporaryDir dir;
    QFile big(dir.filePath("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte past the limit, the smallest size that must be refused. resize() sets the length
    // without writing the data out.
    ASSERT_TRUE(big.resize(PhotoWidget::kMaxBytes + 1));
    big.close();
    EXPECT_TRUE(PhotoWidget::load(big.fileName()).isNull());
    // A picture larger than the widget is decoded at the widget's size, covering it.
    writeImage(dir.filePath("wide.png"), Qt::red);
    QImage wide(1000, 400, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(dir.filePath("wide.png")));
    // Covering takes the larger of the two scales: 170/1000 = 0.17 and 170/400 = 0.425. The result
    // is 1000 * 0.425 = 425 by 170, wider than the widget but without a gap.
    EXPECT_EQ(PhotoWidget::load(dir.filePath("wide.png"), QSize(170, 170)).size(), QSize(425, 170));
}

// names() leaves scan.tif out of a folder, yet a TIFF given as the path itself decodes. The format
// check comes first so that a missing Qt image plugin shows up as such and not as a failed pick.
TEST(PhotoWidgetPick, WebpAndTiffDecode) {
    QTemporaryDir dir;
    for (const char* format : {"webp", "tiff"}) {
        ASSERT_TRUE(QImageReader::supportedImageFormats().contains(format)) << format;
        const QString path = dir.filePath(QStringLiteral("p.") + format);
        writeImage(path, Qt::blue, format);
        EXPECT_FALSE(PhotoWidget::pick(path).isNull()) << format;
    }
}

TEST(PhotoWidgetView, ThePromptButtonOpensTheChooser) {
    int asked = 0;
    PhotoWidget::setChooser([&asked] {
        ++asked;
        return std::optional<QString>();
    });
    PhotoWidget w;
    auto* button = w.prompt()->findChild<QAbstractButton*>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QString("Choose Photo or Folder…"));
    button->click();
    PhotoWidget::setChooser({});
    EXPECT_EQ(asked, 1);
}
