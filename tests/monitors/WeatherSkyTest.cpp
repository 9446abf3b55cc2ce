// The desktop widget's condition words and sky colours for weather codes.
#include "monitors/Weather.h"

#include <gtest/gtest.h>

namespace {

// Checks two static lookups of Weather: the condition words for a code, and the two sky colours
// for a code by day or night. Both tests walk a table, and expectColour compares a QColor with an
// Rgb of fractions from 0 to 1.
struct Rgb {
    double r, g, b;
};

// The tolerance leaves room for channels rounded to 8 bits, which are off by at most 1/510, about
// 0.00196. Alpha must be fully opaque.
void expectColour(const QColor& c, Rgb want, const char* which) {
    EXPECT_NEAR(c.redF(), want.r, 0.002) << which;
    EXPECT_NEAR(c.greenF(), want.g, 0.002) << which;
    EXPECT_NEAR(c.blueF(), want.b, 0.002) << which;
    EXPECT_EQ(c.alpha(), 255) << which;
}

TEST(WeatherSky, ConditionWordsForEveryRange) {
    // The table takes the ends of the ranges and codes just outside them: 67 is "Rain", while 68
    // falls back to "Cloudy", the same word as for code 3.
    const struct {
        int code;
        const char* words;
    } cases[] = {
        {0, "Clear"},   {1, "Mostly Clear"},   {2, "Partly Cloudy"},  {3, "Cloudy"},  {45, "Foggy"},
        {48, "Foggy"},  {51, "Drizzle"},       {57, "Drizzle"},       {61, "Rain"},   {67, "Rain"},
        {80, "Rain"},   {82, "Rain"},          {71, "Snow"},          {77, "Snow"},   {85, "Snow"},
        {86, "Snow"},   {95, "Thunderstorms"}, {99, "Thunderstorms"}, {94, "Cloudy"}, {68, "Cloudy"},
        {78, "Cloudy"}, {83, "Cloudy"},        {-1, "Cloudy"},        {4, "Cloudy"},  {46, "Cloudy"},
        {58, "Cloudy"}, {87, "Cloudy"},
    };
    for (const auto& c : cases) EXPECT_EQ(Weather::condition(c.code), QString::fromUtf8(c.words)) << c.code;
}

TEST(WeatherSky, NightDecidesBeforeTheCode) {
    // Each pair holds the top colour, then the bottom one.
    const Rgb clear[2] = {{0.20, 0.50, 0.90}, {0.45, 0.72, 0.97}};
    const Rgb overcast[2] = {{0.40, 0.50, 0.62}, {0.60, 0.68, 0.77}};
    const Rgb other[2] = {{0.25, 0.32, 0.42}, {0.42, 0.50, 0.60}};
    const Rgb night[2] = {{0.05, 0.07, 0.20}, {0.17, 0.22, 0.40}};
    const struct {
        int code;
        bool day;
        const Rgb* want;
    } cases[] = {
        {0, true, clear},     {1, true, clear},  {2, true, overcast}, {3, true, overcast}, {45, true, overcast},
        {48, true, overcast}, {49, true, other}, {61, true, other},   {95, true, other},   {-1, true, other},
        {0, false, night},    {2, false, night}, {61, false, night},  {-1, false, night},
    };
    for (const auto& c : cases) {
        const QList<QColor> sky = Weather::sky(c.code, c.day);
        // Fatal, because the checks below index both entries.
        ASSERT_EQ(sky.size(), 2) << c.code;
        // expectColour reports only "top" or "bottom"; the trace adds which case failed.
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.day ? " by day" : " at night"));
        expectColour(sky[0], c.want[0], "top");
        expectColour(sky[1], c.want[1], "bottom");
    }
}

} // namespace
