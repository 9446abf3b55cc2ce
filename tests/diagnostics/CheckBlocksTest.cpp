#include "diagnostics/CheckBlocks.h"

#include "app/DiagnosticRuns.h"
#include "diagnostics/CheckFixtures.h"
#include "platform/Defaults.h"
#include "platform/Screens.h"
#include "support/IslandFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The lines one check of the run prints (its closing line left out).
QStringList outcomeOf(const QString& name) {
    QList<Checks::Check> picked;
    for (const Checks::Check& c : DiagnosticRuns::allChecks())
        if (c.name == name) picked << c;
    EXPECT_EQ(picked.size(), 1) << name.toStdString();
    QStringList lines;
    Checks::run(picked, [&](const QString& line) { lines << line; });
    lines.removeLast();
    return lines;
}

bool holds(const QString& name) { return outcomeOf(name).isEmpty(); }

} // namespace

TEST(CheckBlocks, EveryCheckHoldsOnThisMachine) {
    QStringList lines;
    const int status = Checks::run(DiagnosticRuns::allChecks(), [&](const QString& line) { lines << line; });
    EXPECT_EQ(status, 0) << lines.join('\n').toStdString();
}

TEST(CheckBlocks, HomeChecksFollowAStoredColumnCount) {
    const QString names[] = {"5 cards: tall first card, two rows", "5-card positions", "4 cards"};
    for (const QString& n : names) EXPECT_TRUE(holds(n)) << n.toStdString();
    // A stored whole number changes the grid, as the check's note warns.
    Defaults::shared().set("home.columns", 4);
    EXPECT_FALSE(holds(names[0]));
    EXPECT_EQ(outcomeOf(names[1]), QStringList({"FAIL: 5-card positions"}));
    Defaults::shared().remove("home.columns");
}

TEST(CheckBlocks, HUDWidthCheckNeedsShortTextsBesideAndTheLongOneUnder) {
    const QString name = "HUD: long text drops under the notch, short fits beside it";
    const QString longText = "Pull request #42: Fix the notch pill so long notifications show in full";
    FixedHUDMetrics metrics;
    HUDMetrics::install(&metrics);
    struct Case {
        double shortWidth, longWidth;
        bool holds;
    };
    // Exactly 136 still fits beside the notch; the long one must be wider than that.
    const Case cases[] = {{90, 300, true}, {136, 136.5, true}, {136.5, 300, false}, {90, 136, false}};
    for (const Case& c : cases) {
        for (const char* t : {"Privacy Mode on", "Privacy Mode off", "Needs Face Unlock"})
            metrics.widths[t] = c.shortWidth;
        metrics.widths[longText] = c.longWidth;
        EXPECT_EQ(holds(name), c.holds) << c.shortWidth << " / " << c.longWidth;
    }
    HUDMetrics::install(nullptr);
}

TEST(CheckBlocks, DisplaysAreFoundByTheirOwnNames) {
    const auto screen = [](QString display) {
        ScreenInfo s;
        s.name = display;
        s.displayName = display;
        return s;
    };
    EXPECT_TRUE(CheckFixtures::screensFindThemselves({}));
    EXPECT_TRUE(CheckFixtures::screensFindThemselves({screen("eDP-1"), screen("HDMI-1")}));
    // Two displays of the same name: the second is never the one found.
    EXPECT_FALSE(CheckFixtures::screensFindThemselves({screen("DP-1"), screen("DP-1")}));
    EXPECT_TRUE(holds("Show On: a named display is used while connected, the main display otherwise"));
}

TEST(CheckBlocks, ChecksRunInTheirFixedOrder) {
    QStringList order;
    for (const Checks::Check& c : DiagnosticRuns::allChecks()) order << c.name;
    EXPECT_EQ(order, QStringList({"shortcut parse",
                                  "shortcut round trip",
                                  "carbon modifiers",
                                  "bad shortcut",
                                  "5 cards: tall first card, two rows",
                                  "5-card positions",
                                  "4 cards",
                                  "hook: describe Bash",
                                  "hook: path relative to the project",
                                  "hook: MCP tool",
                                  "hook: always-allow echoes the rule",
                                  "hook: deny",
                                  "hook: AskUserQuestion answered from the island",
                                  "HUD: long text drops under the notch, short fits beside it",
                                  "hook: (Recommended) becomes a tag",
                                  "hook round trip",
                                  "hook with Lumbra closed prints nothing and exits 0",
                                  "Show On: a named display is used while connected, the main display otherwise",
                                  "boost limiter keeps peaks under full scale",
                                  "stats card units"}));
}
