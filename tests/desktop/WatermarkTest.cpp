// The capture watermark: its settings with their fallbacks, where the mark goes, what is drawn
// (text, logo, or the text when the logo is unusable) and how the pixels come out.
#include "desktop/Watermark.h"

#include "platform/files/Defaults.h"
#include "platform/session/UserAccount.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace {

using Watermark::Position;
using Watermark::Settings;

// Every key the fixture removes around a test. A test that stores another watermark key must add
// it here, or the value stays in the shared store for the tests that follow.
const char* const kKeys[] = {"watermark.type",    "watermark.text",     "watermark.image",
                             "watermark.color",   "watermark.position", "watermark.size",
                             "watermark.opacity", "watermark.rotation", "watermark.enabled"};

// Settings::read() and marker() work on the process-wide store, so it is emptied before each test,
// against leftovers from elsewhere, and again afterwards.
class WatermarkTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        for (const char* k : kKeys) Defaults::shared().remove(k);
    }
    // Starts from the struct's own defaults and leaves the store alone, so drawing tests do not
    // depend on what is stored. Those defaults include the bottom right corner, size 5 and half
    // opacity.
    static Settings textSettings(const QString& text = "Mark") {
        Settings s;
        s.text = text;
        return s;
    }
};

// Uses the format that apply() returns. The black ground means that any lit pixel comes from the
// mark.
QImage blackPicture(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// The box of the pixels brighter than `threshold` (on any channel).
QRect litBox(const QImage& image, int threshold = 8) {
    // Uniting a null rectangle with another gives the other, so the box begins at the first lit
    // pixel. A picture without one returns a null box, which callers test with isEmpty().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) > threshold) box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Alpha is left out, so 0 means that no pixel has any colour, whether it is opaque or clear.
int maxChannel(const QImage& image) {
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            most = std::max({most, qRed(p), qGreen(p), qBlue(p)});
        }
    return most;
}

} // namespace

// First an empty store must give the defaults, then each row stores one value and checks the one
// field it affects.
TEST_F(WatermarkTest, SettingsFallBackAsTheRowsDescribe) {
    Defaults& d = Defaults::shared();
    const Settings plain = Settings::read(d);
    EXPECT_FALSE(plain.logo);
    EXPECT_EQ(plain.color, QColor(Qt::white));
    EXPECT_EQ(plain.position, Position::BottomRight);
    EXPECT_DOUBLE_EQ(plain.size, 5);
    EXPECT_DOUBLE_EQ(plain.opacity, 0.5);
    EXPECT_DOUBLE_EQ(plain.rotation, 0);
    // An empty or missing text is the account's full name.
    EXPECT_EQ(plain.text, UserAccount::fullName());
    // A stored empty string takes the same path as a missing key.
    d.set("watermark.text", "");
    EXPECT_EQ(Settings::read(d).text, UserAccount::fullName());

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* key;
        QVariant value;
        std::function<bool(const Settings&)> holds;
        const char* what;
    };
    // Two kinds of bad value are told apart. A number below the range is raised to its edge, so a
    // size of -3 becomes 1, while something that is no number gives the default, so "abc" becomes
    // 5. Opacity is stored in percent and read as a share, 100 becoming 1. Names of types, colours
    // and positions that match nothing fall back to the default, and "image" is not "Image".
    const Case cases[] = {
        {"watermark.size", 0.0, [](const Settings& s) { return s.size == 1; }, "size 0 counts as 1"},
        {"watermark.size", -3.0, [](const Settings& s) { return s.size == 1; }, "below 1 counts as 1"},
        {"watermark.size", "abc", [](const Settings& s) { return s.size == 5; }, "text is no number"},
        {"watermark.size", nan, [](const Settings& s) { return s.size == 5; }, "nan is no number"},
        {"watermark.size", 12.5, [](const Settings& s) { return s.size == 12.5; }, "a share in range"},
        {"watermark.opacity", 100.0, [](const Settings& s) { return s.opacity == 1; }, "full opacity"},
        {"watermark.opacity", "x", [](const Settings& s) { return s.opacity == 0.5; }, "opacity no number"},
        {"watermark.rotation", nan, [](const Settings& s) { return s.rotation == 0; }, "nan rotation is upright"},
        {"watermark.rotation", inf, [](const Settings& s) { return s.rotation == 0; }, "infinite rotation"},
        {"watermark.rotation", "-45", [](const Settings& s) { return s.rotation == -45; }, "rotation as text"},
        {"watermark.color", "Black", [](const Settings& s) { return s.color == QColor(Qt::black); }, "black"},
        {"watermark.color", "Purple", [](const Settings& s) { return s.color == QColor(Qt::white); }, "unknown"},
        {"watermark.position", "Center", [](const Settings& s) { return s.position == Position::Center; }, "centre"},
        {"watermark.position", "Top Left", [](const Settings& s) { return s.position == Position::TopLeft; }, "tl"},
        {"watermark.position", "Middle", [](const Settings& s) { return s.position == Position::BottomRight; },
         "unknown position"},
        {"watermark.type", "Image", [](const Settings& s) { return s.logo; }, "logo"},
        {"watermark.type", "image", [](const Settings& s) { return !s.logo; }, "case matters"},
        {"watermark.text", "My Name", [](const Settings& s) { return s.text == "My Name"; }, "own text"},
    };
    for (const Case& c : cases) {
        // Without this a row would also see the values of the rows before it, and a fallback could
        // pass or fail for the wrong reason.
        clear();
        d.set(c.key, c.value);
        EXPECT_TRUE(c.holds(Settings::read(d))) << c.what;
    }
}

// The name is what stands before the first comma, and the login replaces it when that part is
// empty or blank: "  ," gives "ada", and so does ",Room 4,,", whose later fields are ignored. For
// the account running the tests only a non-empty name can be expected.
TEST(UserAccount, FullNameIsTheFirstCommentFieldElseTheLogin) {
    struct Case {
        const char *gecos, *login, *name;
    };
    const Case cases[] = {{"Ada Lovelace,,,", "ada", "Ada Lovelace"},
                          {"Ada Lovelace", "ada", "Ada Lovelace"},
                          {"", "ada", "ada"},
                          {",Room 4,,", "ada", "ada"},
                          {"  ,", "ada", "ada"}};
    for (const Case& c : cases) EXPECT_EQ(UserAccount::fullName(c.gecos, c.login), QString(c.name)) << c.gecos;
    EXPECT_FALSE(UserAccount::fullName().isEmpty());
}

// All measures follow from the picture's height of 1964, which is also its shorter side. The mark
// is 5 % of it high, 98.2; the margin is 3 %, 58.92; and the text size is 0.8 of the mark's
// height, 78.56. The width keeps the mark's shape: 98.2 × 4 = 392.8.
TEST_F(WatermarkTest, LayoutPlacesTheMarkByItsPosition) {
    const QSize picture(3024, 1964);
    const QSize mark(400, 100); // four times as wide as high
    Settings s;
    const Watermark::Layout defaults = Watermark::layout(picture, mark, s);
    EXPECT_NEAR(defaults.length, 98.2, 1e-9);
    EXPECT_NEAR(defaults.margin, 58.92, 1e-9);
    EXPECT_NEAR(defaults.textPixels, 78.56, 1e-9);
    EXPECT_NEAR(defaults.width, 392.8, 1e-9);
    // The layout gives the centre of the mark, so the distance from the edge is the margin plus
    // half the mark, 196.4 across and 49.1 down.
    EXPECT_NEAR(defaults.centre.x(), 3024 - 58.92 - 196.4, 1e-9);
    EXPECT_NEAR(defaults.centre.y(), 1964 - (58.92 + 49.1), 1e-9);

    struct Case {
        Position position;
        double x, y; // with the origin at the top left
    };
    // The margin, half the width and half the height of the mark. The centred position uses none
    // of them: it is just half of 3024 and half of 1964.
    const double p = 58.92, m = 196.4, l = 49.1;
    const Case cases[] = {{Position::BottomRight, 3024 - p - m, 1964 - p - l},
                          {Position::BottomLeft, p + m, 1964 - p - l},
                          {Position::TopRight, 3024 - p - m, p + l},
                          {Position::TopLeft, p + m, p + l},
                          {Position::Center, 1512, 982}};
    for (const Case& c : cases) {
        s.position = c.position;
        const QPointF at = Watermark::layout(picture, mark, s).centre;
        EXPECT_NEAR(at.x(), c.x, 1e-9) << int(c.position);
        EXPECT_NEAR(at.y(), c.y, 1e-9) << int(c.position);
    }

    // A stored size of 0 reads as 1 %; a mark with no height divides by 1.
    Defaults::shared().set("watermark.size", 0.0);
    // The raise from 0 to 1 happens in Settings::read(), so this case has to go through the store.
    // One percent of 1964 is 19.64.
    const Settings tiny = Settings::read(Defaults::shared());
    EXPECT_NEAR(Watermark::layout(picture, mark, tiny).length, 19.64, 1e-9);
    for (int height : {0, 1})
        EXPECT_NEAR(Watermark::layout(picture, QSize(50, height), s).width, 98.2 * 50, 1e-9) << height;
}

TEST_F(WatermarkTest, TheMarkLiesInItsBoxAtItsOpacity) {
    const QImage picture = blackPicture(1000, 600);
    const Settings s = textSettings("Mark");
    const std::optional<QImage> out = Watermark::apply(picture, s);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), picture.size());
    EXPECT_EQ(out->format(), QImage::Format_ARGB32_Premultiplied);
    // The input is left as it was.
    EXPECT_EQ(maxChannel(picture), 0);

    // Renders the same text separately to learn its proportions, which the layout needs for the
    // width. The height is 5 % of 600, which is 30, and the text takes 0.8 of that.
    const QImage mark = Watermark::textMark(s.text, 30 * 0.8, s.color);
    ASSERT_FALSE(mark.isNull());
    const Watermark::Layout at = Watermark::layout(picture.size(), mark.size(), s);
    EXPECT_NEAR(at.length, 30, 1e-9);
    // The plain rectangle around the centre is only valid because the default rotation is 0.
    const QRectF expected(at.centre.x() - at.width / 2, at.centre.y() - at.length / 2, at.width, at.length);
    const QRect lit = litBox(*out);
    ASSERT_FALSE(lit.isEmpty());
    // Nothing outside the mark's rectangle (a pixel of smoothing aside), and the glyphs fill much of it.
    EXPECT_TRUE(expected.adjusted(-1, -1, 1, 1).contains(QRectF(lit))) << lit.x() << "," << lit.y();
    EXPECT_GT(lit.width(), expected.width() * 0.8);
    EXPECT_GT(lit.height(), expected.height() * 0.4);
    // White at half opacity over black: the fullest pixels are half bright, and the picture stays opaque.
    EXPECT_NEAR(maxChannel(*out), 128, 3);
    for (const QPoint& at : {QPoint(0, 0), lit.center(), QPoint(999, 599)}) EXPECT_EQ(qAlpha(out->pixel(at)), 255);

    // On clear pixels the mark itself carries the opacity.
    QImage clear(400, 300, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size has undefined pixels, so it must be filled before its alpha means
    // anything.
    clear.fill(Qt::transparent);
    const std::optional<QImage> onClear = Watermark::apply(clear, s);
    ASSERT_TRUE(onClear);
    int alpha = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) alpha = std::max(alpha, qAlpha(onClear->pixel(x, y)));
    EXPECT_NEAR(alpha, 128, 3);

    // A null picture is the case with no result at all; a mark that cannot be drawn still returns
    // a picture.
    EXPECT_FALSE(Watermark::apply(QImage(), s));
}

TEST_F(WatermarkTest, PositiveRotationTurnsCounterClockwise) {
    // Ten wide letters make the mark much longer than high, so its direction shows clearly in the
    // pixel counts.
    Settings s = textSettings("WWWWWWWWWW");
    s.position = Position::Center;
    s.size = 10;
    // At full opacity the white glyphs pass the threshold of 128 used below; at the default half
    // they would sit right at it.
    s.opacity = 1;
    s.rotation = 45;
    const std::optional<QImage> out = Watermark::apply(blackPicture(600, 600), s);
    ASSERT_TRUE(out);
    // A long flat mark turned counter-clockwise runs from the lower left to the upper right.
    int quadrant[2][2] = {{0, 0}, {0, 0}};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            if (qRed(out->pixel(x, y)) > 128) ++quadrant[y < 300 ? 0 : 1][x < 300 ? 0 : 1];
    // Image rows run downwards, so index 0 of the first dimension is the upper half. [0][1] is the
    // upper right and [1][0] the lower left, the two ends of a rising line.
    const int rising = quadrant[0][1] + quadrant[1][0], falling = quadrant[0][0] + quadrant[1][1];
    EXPECT_GT(rising, 0);
    // The mark has some thickness and crosses the middle, so a few pixels may fall into the other
    // two quadrants. A tenfold lead allows for those, yet fails for a turn the other way.
    EXPECT_GT(rising, falling * 10) << rising << " / " << falling;
}

// A text mark drawn first serves as the reference. Each unusable path must then give exactly the
// same picture, so the fallback may not differ by even one pixel.
TEST_F(WatermarkTest, AnUnusableLogoDrawsTheText) {
    QTemporaryDir dir;
    const QImage picture = blackPicture(800, 500);
    Settings text = textSettings("Fallback");
    const std::optional<QImage> expected = Watermark::apply(picture, text);
    ASSERT_TRUE(expected);

    const QString fifo = dir.filePath("pipe.png");
    // Opening a pipe for reading blocks until someone writes to it, and nobody does here. A loader
    // that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // A header that claims a picture far beyond the pixel cap.
    QFile huge(dir.filePath("huge.pbm"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // The header promises 3.6 thousand million pixels and four follow, so the picture has to be
    // refused from its stated size, before memory is set aside for it.
    huge.write("P1\n60000 60000\n0 1 0 1\n");
    huge.close();
    QFile notImage(dir.filePath("notes.png"));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is no picture, so the extension alone must not be
    // enough.
    notImage.write("not an image");
    notImage.close();

    for (const QString& path : {dir.filePath("deleted.png"), fifo, dir.filePath("huge.pbm"), dir.filePath("notes.png"),
                                dir.path(), QString()}) {
        EXPECT_TRUE(Watermark::loadLogo(path).isNull()) << path.toStdString();
        // Copies the text settings and changes only the logo fields, so the text to fall back on
        // is the one in the reference picture.
        Settings logo = text;
        logo.logo = true;
        logo.imagePath = path;
        const std::optional<QImage> out = Watermark::apply(picture, logo);
        ASSERT_TRUE(out) << path.toStdString();
        EXPECT_EQ(*out, *expected) << path.toStdString();
    }

    // A readable logo is drawn instead of the text, as high as the mark.
    QImage red(40, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("logo.png")));
    Settings logo = text;
    logo.logo = true;
    // At full opacity the centre pixel is pure red; at the default half it would be mixed with the
    // black ground.
    logo.opacity = 1;
    logo.imagePath = dir.filePath("logo.png");
    const std::optional<QImage> out = Watermark::apply(picture, logo);
    ASSERT_TRUE(out);
    // With a picture of 800 by 500 the logo is 25 high and, at two to one, 50 wide. With a margin
    // of 15 its centre lies at (760, 472.5).
    const Watermark::Layout at = Watermark::layout(picture.size(), red.size(), logo);
    EXPECT_EQ(QColor(out->pixel(at.centre.toPoint())), QColor(Qt::red));
    const QRect lit = litBox(*out);
    // The tolerance covers edge pixels that are only partly lit when the scaled logo does not fall
    // on whole pixels.
    EXPECT_NEAR(lit.height(), at.length, 1.5);
    EXPECT_NEAR(lit.width(), at.width, 1.5);
}

// The empty text is set directly on the struct, since Settings::read() would replace it with the
// account's name. The result is a picture without a mark, not an empty optional.
TEST_F(WatermarkTest, TextThatCannotBeDrawnLeavesThePictureUnmarked) {
    const QImage picture = blackPicture(300, 200);
    const std::optional<QImage> out = Watermark::apply(picture, textSettings(""));
    ASSERT_TRUE(out);
    EXPECT_EQ(maxChannel(*out), 0);
}

TEST_F(WatermarkTest, MarkerReadsTheSettingsWhenMade) {
    Defaults& d = Defaults::shared();
    d.set("watermark.text", "First");
    d.set("watermark.opacity", 100.0);
    // The marker takes its settings at this moment. If it read them when called, it would find an
    // opacity of 0 and the picture would stay black, so the brightness check below tells the two
    // apart.
    const auto marker = Watermark::marker();
    d.set("watermark.text", "");
    d.set("watermark.opacity", 0.0);
    const std::optional<QImage> out = marker(blackPicture(400, 300));
    ASSERT_TRUE(out);
    EXPECT_GT(maxChannel(*out), 240);
}

TEST_F(WatermarkTest, ChoosingALogoStoresItCancellingChangesNothing) {
    Defaults& d = Defaults::shared();
    // A stored type makes an unwanted switch to "Image" visible.
    d.set("watermark.type", "Text");
    // No value and an empty path both count as cancelling, and neither key may change. hasStored()
    // is used for the image because it tells whether anything was written at all.
    Watermark::storeLogo(std::nullopt, d);
    Watermark::storeLogo(QString(), d);
    EXPECT_EQ(d.string("watermark.type"), QString("Text"));
    EXPECT_FALSE(d.hasStored("watermark.image"));
    // One call stores the path and also switches the type, so a chosen logo takes effect without a
    // second step.
    Watermark::storeLogo(QString("/home/me/logo.png"), d);
    EXPECT_EQ(d.string("watermark.type"), QString("Image"));
    EXPECT_EQ(d.string("watermark.image"), QString("/home/me/logo.png"));
}
