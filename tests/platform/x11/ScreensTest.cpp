#include "platform/x11/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

ScreenInfo screen(const char* name, const char* displayName, bool builtIn, QRectF geometry = {0, 0, 1920, 1080}) {
    return {name, displayName, builtIn, geometry, geometry.adjusted(0, 32, 0, 0)};
}

const ScreenInfo laptop = screen("eDP-1", "eDP-1 (Panel)", true);
const ScreenInfo monitor = screen("HDMI-1", "HDMI-1 (Monitor)", false, {1920, 0, 2560, 1440});
const ScreenInfo namedMain = screen("DP-2", "Main Display", false, {4480, 0, 1920, 1080});

} // namespace

TEST(Screens, NotchScreenChoiceTable) {
    struct Case {
        const char* showOn;
        QList<ScreenInfo> screens;
        std::optional<qsizetype> expected;
    };
    const Case cases[] = {
        {"Main Display", {laptop, monitor}, 0},     // the setting's absent value: the first display
        {"Built-in", {monitor, laptop}, 1},         // the built-in one, wherever it is in the list
        {"Built-in", {monitor}, 0},                 // no built-in: the first display
        {"External", {laptop, monitor}, 1},         // the first non-built-in display
        {"External", {laptop}, 0},                  // a laptop alone: its own panel
        {"HDMI-1 (Monitor)", {laptop, monitor}, 1}, // a display by its name
        {"HDMI-1", {laptop, monitor}, 0},           // names match exactly, not by prefix
        {"Unplugged (Gone)", {laptop, monitor}, 0}, // a display not connected: the first
        {"Main Display", {laptop, namedMain}, 1},   // a display that carries that very name
        {"built-in", {monitor, laptop}, 0},         // the keywords are case-sensitive
        {"Main Display", {}, std::nullopt},         // no displays: none
        {"External", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Screens::notchScreen(c.showOn, c.screens), c.expected) << c.showOn << " on " << c.screens.size();
}

TEST(Screens, ExternalFollowsTheDisplayOnceAttached) {
    EXPECT_EQ(Screens::notchScreen("External", {laptop}), 0);
    EXPECT_EQ(Screens::notchScreen("External", {laptop, monitor}), 1);
}

TEST(Screens, VirtualNotchIsTopBarHighAtLeast24) {
    struct Case {
        QRectF geometry, available;
        QSizeF expected;
    };
    const Case cases[] = {
        {{0, 0, 1512, 982}, {0, 32, 1512, 950}, {190, 32}},          {{0, 0, 1512, 982}, {0, 22, 1512, 960}, {190, 24}},
        {{0, 0, 1512, 982}, {0, 0, 1512, 982}, {190, 24}},           // top bar hidden
        {{0, 0, 1512, 982}, {0, 0, 1512, 940}, {190, 24}},           // a bottom panel only
        {{1920, 300, 1280, 800}, {1920, 340, 1280, 760}, {190, 40}}, // a display lower in the desktop
    };
    for (const Case& c : cases) EXPECT_EQ(Screens::notchSize(c.geometry, c.available), c.expected);
}

TEST(Screens, BuiltInConnectors) {
    for (const char* name : {"eDP-1", "eDP1", "LVDS-1", "LVDS1", "DSI-1", "edp-2"})
        EXPECT_TRUE(Screens::isBuiltInConnector(name)) << name;
    for (const char* name : {"HDMI-1", "DP-1", "DVI-I-1", "VGA-1", "Virtual-1", "", "XeDP-1"})
        EXPECT_FALSE(Screens::isBuiltInConnector(name)) << name;
}

TEST(Screens, LiveDisplaysDescribeThemselvesStably) {
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_TRUE(primary);
    const QList<ScreenInfo> list = Screens::current();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().geometry, QRectF(primary->geometry()));
    EXPECT_EQ(list.first().available, QRectF(primary->availableGeometry()));
    EXPECT_FALSE(list.first().displayName.isEmpty());
    EXPECT_EQ(Screens::displayName(primary), Screens::displayName(primary));

    // A display is chosen by that name; anything unknown falls back to the first display.
    EXPECT_EQ(Screens::notchScreen(list.first().displayName), primary);
    EXPECT_EQ(Screens::notchScreen("No Such Display"), primary);
}
