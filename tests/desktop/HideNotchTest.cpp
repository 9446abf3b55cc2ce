// The notch-hiding wallpaper: the copy's size, band and crop, and the apply-once, restore-on-off
// bookkeeping over fake displays; on this system's displays nothing is touched.
#include "desktop/HideNotch.h"

#include "platform/files/Defaults.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using HideNotch::Screen;

// The built-in display of the example: scale 2, 1512 × 982 points, a 32-point notch, a 37-point menu bar.
Screen notched(const QString& name = "Built-in Retina Display") { return {name, 2, QSizeF(1512, 982), 32, 37}; }
Screen external(const QString& name = "DELL U2720Q") { return {name, 1, QSizeF(2560, 1440), 0, 25}; }

// A desktop whose pictures the test keeps, counting what is asked.
struct FakeDesktop {
    QTemporaryDir dir;
    QList<Screen> screens;
    QHash<QString, QString> shown; // display → picture
    int asked = 0;
    QStringList sets;
    HideNotch::Desktop desktop() {
        HideNotch::Desktop d;
        d.screens = [this] { return screens; };
        d.picture = [this](const Screen& s) -> std::optional<QString> {
            ++asked;
            if (!shown.contains(s.name)) return std::nullopt;
            return shown.value(s.name);
        };
        d.setPicture = [this](const Screen& s, const QString& path) {
            sets << s.name + "=" + path;
            shown[s.name] = path;
            return true;
        };
        d.folder = dir.filePath("Wallpaper");
        return d;
    }
    QStringList copies() const { return QDir(dir.filePath("Wallpaper")).entryList(QDir::Files); }
};

QImage halves(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

class HideNotchTest : public ::testing::Test {
protected:
    void TearDown() override {
        Defaults& d = Defaults::shared();
        d.remove("hideNotch");
        for (const QString& k : d.snapshot().keys())
            if (k.startsWith("hideNotch.original.")) d.remove(k);
    }
};

} // namespace

TEST_F(HideNotchTest, TheCopyFillsTheScreenUnderABlackBand) {
    struct Case {
        QSize picture;
        double scale;
        QPointF origin;
    };
    const Case cases[] = {{{4000, 2000}, 0.982, {(3024 - 4000 * 0.982) / 2, 0}},
                          {{3024, 1964}, 1, {0, 0}},
                          {{1000, 2000}, 3.024, {0, (1964 - 2000 * 3.024) / 2}}};
    for (const Case& c : cases) {
        const HideNotch::Geometry g = HideNotch::geometry(notched(), c.picture);
        EXPECT_EQ(g.bitmap, QSize(3024, 1964));
        EXPECT_EQ(g.band, 74);
        EXPECT_NEAR(g.scale, c.scale, 1e-9) << c.picture.width();
        EXPECT_NEAR(g.origin.x(), c.origin.x(), 1e-9) << c.picture.width();
        EXPECT_NEAR(g.origin.y(), c.origin.y(), 1e-9) << c.picture.width();
    }
    // The band is the menu bar or the notch, whichever is taller.
    Screen tallNotch = notched();
    tallNotch.topInset = 40;
    EXPECT_EQ(HideNotch::geometry(tallNotch, {10, 10}).band, 80);

    // 4000 × 2000 at 0.982 is 3928 wide: 452 pixels cut on each side, so the halves meet at the middle.
    const QImage copy = HideNotch::render(halves(4000, 2000), QSize(3024, 1964), 74);
    ASSERT_EQ(copy.size(), QSize(3024, 1964));
    for (int x : {0, 1511, 1512, 3023}) {
        EXPECT_EQ(QColor(copy.pixel(x, 0)), QColor(Qt::black)) << x;
        EXPECT_EQ(QColor(copy.pixel(x, 73)), QColor(Qt::black)) << x;
    }
    EXPECT_EQ(QColor(copy.pixel(5, 74)), QColor(Qt::red));
    EXPECT_EQ(QColor(copy.pixel(1508, 1000)), QColor(Qt::red));
    EXPECT_EQ(QColor(copy.pixel(1516, 1000)), QColor(Qt::blue));
    EXPECT_EQ(QColor(copy.pixel(3020, 1963)), QColor(Qt::blue));
    EXPECT_TRUE(HideNotch::render(QImage(), QSize(10, 10), 2).isNull());
}

TEST_F(HideNotchTest, DisplaysWithoutANotchAreNeverTouched) {
    Defaults& d = Defaults::shared();
    d.set("hideNotch", true);
    FakeDesktop fake;
    fake.screens = {external(), external("HDMI-1")};
    fake.shown["DELL U2720Q"] = "/pictures/a.png";
    HideNotch::sync(d, fake.desktop());
    d.set("hideNotch", false);
    HideNotch::sync(d, fake.desktop());
    EXPECT_EQ(fake.asked, 0);
    EXPECT_TRUE(fake.sets.isEmpty());
    EXPECT_FALSE(QDir(fake.dir.filePath("Wallpaper")).exists());
    // No displays at all: nothing either.
    fake.screens = {};
    HideNotch::sync(d, fake.desktop());
    EXPECT_EQ(fake.asked, 0);
}

TEST_F(HideNotchTest, OnTwiceAppliesOnceOffRestoresAndForgets) {
    Defaults& d = Defaults::shared();
    FakeDesktop fake;
    const QString original = fake.dir.filePath("beach.png");
    ASSERT_TRUE(halves(400, 200).save(original));
    fake.screens = {notched(), external()};
    fake.shown["Built-in Retina Display"] = original;
    const QString key = "hideNotch.original.Built-in Retina Display";

    d.set("hideNotch", true);
    HideNotch::sync(d, fake.desktop());
    HideNotch::sync(d, fake.desktop());
    ASSERT_EQ(fake.sets.size(), 1);
    ASSERT_EQ(fake.copies().size(), 1);
    const QString copy = fake.copies().first();
    EXPECT_TRUE(QRegularExpression("^notchless-[0-9a-f]{8}\\.png$").match(copy).hasMatch()) << copy.toStdString();
    EXPECT_EQ(d.string(key), original);
    EXPECT_EQ(fake.shown["Built-in Retina Display"], QDir(fake.dir.filePath("Wallpaper")).filePath(copy));
    const QImage written(fake.shown["Built-in Retina Display"]);
    EXPECT_EQ(written.size(), QSize(3024, 1964));
    EXPECT_EQ(QColor(written.pixel(100, 10)), QColor(Qt::black));

    d.set("hideNotch", false);
    HideNotch::sync(d, fake.desktop());
    EXPECT_EQ(fake.shown["Built-in Retina Display"], original);
    EXPECT_FALSE(d.hasStored(key));
    // The copy stays until the next one replaces it.
    EXPECT_EQ(fake.copies(), QStringList({copy}));
    d.set("hideNotch", true);
    HideNotch::sync(d, fake.desktop());
    ASSERT_EQ(fake.copies().size(), 1);
    EXPECT_NE(fake.copies().first(), copy);
}

TEST_F(HideNotchTest, AnUnreadablePictureLeavesTheDisplayToTryAgain) {
    Defaults& d = Defaults::shared();
    FakeDesktop fake;
    fake.screens = {notched()};
    d.set("hideNotch", true);
    HideNotch::sync(d, fake.desktop()); // no picture at all
    fake.shown["Built-in Retina Display"] = fake.dir.filePath("missing.png");
    HideNotch::sync(d, fake.desktop());
    EXPECT_EQ(fake.asked, 2);
    EXPECT_TRUE(fake.sets.isEmpty());
    EXPECT_FALSE(d.hasStored("hideNotch.original.Built-in Retina Display"));
}

// On this system every display's top inset is 0: syncing with the setting on changes nothing.
TEST_F(HideNotchTest, ThisSystemsDisplaysHaveNoNotch) {
    const HideNotch::Desktop desktop = HideNotch::system();
    for (const Screen& s : desktop.screens()) EXPECT_EQ(s.topInset, 0) << s.name.toStdString();
    Defaults::shared().set("hideNotch", true);
    const QVariantMap before = Defaults::shared().snapshot();
    HideNotch::sync();
    EXPECT_EQ(Defaults::shared().snapshot(), before);
}
