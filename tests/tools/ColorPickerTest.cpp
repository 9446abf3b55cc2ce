/*
 * Checks how a picked colour is turned into text and what a pick does to the clipboard and the
 * island. The format table calls the text function directly, without any picking. The other tests
 * replace the screen sampler with a callback that answers at once, so the effects of pick() can be
 * read as soon as it returns. The sampler and the island model are shared state, which the fixture
 * resets around each test.
 */
#include "tools/ColorPicker.h"
#include "support/FakePasteboard.h"
#include "support/IslandFixture.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* name;
    QColor color;
    const char* format;
    const char* text;
};

// HSL rounds the hue to whole degrees and wraps it: red 255 with blue 1 lies at about 359.76,
// which rounds to 360 and is written as 0.
const FormatCase kFormats[] = {
    // 127.5 truncates to 127.
    {"half green, default", QColor::fromRgbF(1, 0.5f, 0), "HEX", "#FF7F00"},
    {"half green, no known format", QColor::fromRgbF(1, 0.5f, 0), "Lab", "#FF7F00"},
    {"half green, RGB", QColor::fromRgbF(1, 0.5f, 0), "RGB", "rgb(255, 127, 0)"},
    {"half green, SwiftUI", QColor::fromRgbF(1, 0.5f, 0), "SwiftUI", "Color(red: 1.000, green: 0.500, blue: 0.000)"},
    {"half green, NSColor", QColor::fromRgbF(1, 0.5f, 0), "NSColor",
     "NSColor(srgbRed: 1.000, green: 0.500, blue: 0.000, alpha: 1)"},
    {"half green, HSL", QColor::fromRgbF(1, 0.5f, 0), "HSL", "hsl(30, 100%, 50%)"},
    // A screen pixel of 127 comes back as 127, not 126.
    {"screen pixel", QColor(255, 127, 0), "HEX", "#FF7F00"},
    {"screen pixel, RGB", QColor(255, 127, 0), "RGB", "rgb(255, 127, 0)"},
    {"white", QColor(Qt::white), "HEX", "#FFFFFF"},
    {"black", QColor(Qt::black), "HEX", "#000000"},
    {"small hex digits keep their zero", QColor(1, 10, 171), "HEX", "#010AAB"},
    {"white, HSL has no hue", QColor(Qt::white), "HSL", "hsl(0, 0%, 100%)"},
    {"black, HSL", QColor(Qt::black), "HSL", "hsl(0, 0%, 0%)"},
    {"blue, HSL", QColor(0, 0, 255), "HSL", "hsl(240, 100%, 50%)"},
    {"a hue that rounds to a full turn", QColor(255, 0, 1), "HSL", "hsl(0, 100%, 50%)"},
    {"an HSV colour is taken as RGB", QColor::fromHsv(0, 255, 255), "RGB", "rgb(255, 0, 0)"},
};

class ColorPickerTest : public IslandTest {
protected:
    ColorPickerTest() { NotchModel::shared().setHUD(std::nullopt); }
    // Takes the sampler out again, so one test's answer cannot reach the next; the test without a
    // sampler depends on this.
    ~ColorPickerTest() override { ColorPicker::setSampler({}); }
    FakePasteboard board;
};

} // namespace

TEST(ColorPickerText, EveryFormat) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorPicker::text(c.color, c.format), c.text);
    }
}

TEST_F(ColorPickerTest, APickCopiesTheChosenFormatAndTintsTheMessage) {
    struct Case {
        std::optional<QString> format; // none: never set
        QString copied;
    };
    // The row without a stored format has to come first, because a format set by one row stays for
    // the rows after it.
    const Case cases[] = {{std::nullopt, "#FF7F00"}, {"RGB", "rgb(255, 127, 0)"}, {"HSL", "hsl(30, 100%, 50%)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied.toStdString());
        if (c.format) set("colors.format", *c.format);
        // Opened in each round, so that finding it closed afterwards is the work of pick().
        NotchModel::shared().open(Tab::Home);
        ColorPicker::setSampler([](const ColorPicker::Completion& done) { done(QColor(255, 127, 0)); });
        ASSERT_TRUE(ColorPicker::built());

        ColorPicker::pick();

        EXPECT_FALSE(NotchModel::shared().isOpen()) << "the island gets out of the way of the sampler";
        EXPECT_EQ(Pasteboard::text(), c.copied);
        const std::optional<HUD> hud = NotchModel::shared().hud();
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->text, c.copied + " copied");
        EXPECT_EQ(hud->icon, "eyedropper");
        EXPECT_EQ(hud->tint, QColor(255, 127, 0));
        EXPECT_FALSE(hud->action);
    }
}

TEST_F(ColorPickerTest, ACancelTouchesNeitherTheClipboardNorTheIsland) {
    board.copyText("kept");
    // Taken after the first copy, so a later write would show in the count even if it put back the
    // same text.
    const qint64 count = board.count;
    ColorPicker::setSampler([](const ColorPicker::Completion& done) { done(std::nullopt); });
    ColorPicker::pick();
    EXPECT_EQ(board.count, count);
    EXPECT_EQ(Pasteboard::text(), "kept");
    EXPECT_FALSE(NotchModel::shared().hud());
}

TEST_F(ColorPickerTest, WithoutASamplerItPicksNothing) {
    NotchModel::shared().open(Tab::Home);
    ColorPicker::pick();
    EXPECT_FALSE(NotchModel::shared().hud()) << "nothing is promised";
    // A successful pick closes the island, so one still open shows that pick() stopped before that
    // step.
    EXPECT_TRUE(NotchModel::shared().isOpen());
    EXPECT_EQ(board.count, 0);
}
