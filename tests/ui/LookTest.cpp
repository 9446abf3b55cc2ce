/*
 * Checks the shared fonts and colours: design names, pixel sizes, and opacity as a factor on a
 * colour's own alpha.
 */
#include "ui/Look.h"

#include <QFontInfo>
#include <gtest/gtest.h>

TEST(Look, FontDesignIsAnExactName) {
    const std::pair<const char*, Look::Design> cases[] = {
        {"Rounded", Look::Design::Rounded}, {"Serif", Look::Design::Serif},  {"Monospaced", Look::Design::Monospaced},
        {"System", Look::Design::System},   {"serif", Look::Design::System}, {"", Look::Design::System},
    };
    // Any name without an exact match, such as "serif" in lower case or an empty one, falls back
    // to System.
    for (const auto& [name, design] : cases) EXPECT_EQ(Look::design(name), design) << name;
}

TEST(Look, FontsAreSizedInPixels) {
    const QFont f = Look::font(12, QFont::DemiBold);
    EXPECT_EQ(f.pixelSize(), 12);
    // QFont reports -1 here when its size was set in pixels.
    EXPECT_EQ(f.pointSize(), -1);
    EXPECT_EQ(f.weight(), QFont::DemiBold);
    // QFontInfo tells which font was really matched, so this fails where Inter can't be found.
    EXPECT_EQ(QFontInfo(f).family(), "Inter");
    EXPECT_TRUE(QFontInfo(Look::font(12, QFont::Normal, Look::Design::Monospaced)).fixedPitch());
    const QFont bigger = Look::sized(Look::font(12, QFont::Normal, Look::Design::Serif), 20, QFont::Bold);
    EXPECT_EQ(bigger.pixelSize(), 20);
    EXPECT_EQ(bigger.families(), Look::font(1, QFont::Normal, Look::Design::Serif).families());
}

TEST(Look, OpacityMultipliesIntoTheColour) {
    EXPECT_NEAR(Look::withOpacity(Look::white(0.5), 0.5).alphaF(), 0.25, 0.005);
    // Factors outside 0 to 1 are bounded: 2 leaves red opaque and -1 makes it clear.
    EXPECT_EQ(Look::withOpacity(Qt::red, 2).alpha(), 255);
    EXPECT_EQ(Look::withOpacity(Qt::red, -1).alpha(), 0);
    EXPECT_EQ(Look::named(NamedColor::Red), NamedColors::color(NamedColor::Red));
    EXPECT_LT(Look::secondaryText().alpha(), 255);
    EXPECT_LT(Look::tertiaryText().alpha(), Look::secondaryText().alpha());
}
