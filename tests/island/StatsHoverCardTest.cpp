// The statistics hover card: its formatters, rows, ranking pills and life on screen.
#include "island/StatsHoverCard.h"

#include "core/NotchModel.h"
#include "monitors/SystemStats.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Builds the path from the source folder, so the tests do not depend on the directory they are
// started in.
QString fixture(const char* path) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/") + path; }
} // namespace

TEST(StatsHoverCard, SizesAndSpeeds) {
    // Each row is a value, the unit it is divided by and the text: 13851269529.6 / 1073741824
    // gives 12.9. Below 100 there is one decimal, from 100 up none, and 100.5 rounds up to 101. A
    // unit of zero or a value that is not a number gives a dash, not a division result.
    const std::tuple<double, double, const char*> sizes[] = {
        {99.94, 1, "99.9 GB"},
        {99.96, 1, "100.0 GB"}, // below 100 before formatting
        {100.5, 1, "101 GB"},
        {150.4, 1, "150 GB"},
        {0, 1, "0.0 GB"},
        {13851269529.6, 1073741824, "12.9 GB"},
        {104e9, 1e9, "104 GB"},
        {5, 0, "—"},
        {std::numeric_limits<double>::quiet_NaN(), 1, "—"},
    };
    for (const auto& [value, unit, text] : sizes) EXPECT_EQ(StatsHoverCard::gb(value, unit), text) << value;
    // The unit is chosen from the raw value, before rounding: 999600 is under a million, so it
    // stays in KB and prints as 1000. Halves round up, as 1500 shows.
    const std::pair<double, const char*> speeds[] = {
        {999499, "999 KB/s"},  {999600, "1000 KB/s"},
        {1000000, "1.0 MB/s"}, {0, "0 KB/s"},
        {1200, "1 KB/s"},      {1500, "2 KB/s"},
        {2500000, "2.5 MB/s"}, {std::numeric_limits<double>::infinity(), "—"},
    };
    for (const auto& [value, text] : speeds) EXPECT_EQ(StatsHoverCard::speed(value), text) << value;
    // Rounded to the nearest whole: 0.005 is 0.5 percent and shows as 1%.
    const std::pair<double, const char*> percents[] = {{0.57, "57%"}, {0.87, "87%"}, {0.005, "1%"}, {1, "100%"}};
    for (const auto& [value, text] : percents) EXPECT_EQ(StatsHoverCard::percent(value), text) << value;
}

TEST(StatsHoverCard, BarColoursAndVolumeRows) {
    const QColor red = Look::named(NamedColor::Red), orange = Look::named(NamedColor::Orange),
                 green = Look::named(NamedColor::Green);
    // Both limits are exclusive: exactly 0.85 is still orange and exactly 0.6 still green.
    for (const auto& [fraction, colour] :
         {std::pair{0.87, red}, {0.851, red}, {0.85, orange}, {0.61, orange}, {0.6, green}, {0.0, green}})
        EXPECT_EQ(StatsHoverCard::levelColor(fraction), colour) << fraction;

    const auto full = StatsHoverCard::volumeRow({"/media/u/CARD", "CARD", 0, 0, false});
    EXPECT_EQ(full.fraction, 1.0) << "no reported size shows a full bar";
    EXPECT_EQ(full.symbol, "externaldrive");
    const auto root = StatsHoverCard::volumeRow({"/", "/", 50e9, 200e9, true});
    EXPECT_EQ(root.symbol, "internaldrive");
    // The bar shows the space in use, (200 - 50) / 200 = 0.75, while the value beside it is the
    // free space.
    EXPECT_DOUBLE_EQ(*root.fraction, 0.75);
    EXPECT_EQ(root.value, "50.0 GB");
    EXPECT_EQ(root.sub, "50.0 GB free of 200 GB");
}

TEST(StatsHoverCard, RowsCloseUpWithoutATemperatureAndShowAtMostFiveProcesses) {
    registerSettingDefaults();
    // A static setting, made short here so that the waits for process samples end quickly.
    SystemStats::setProcessIntervalMs(5);
    NotchModel model;
    // The two fixture folders take the place of the system's proc and sys trees. This sys folder
    // gives no temperature, so that row is left out altogether, whereas a missing GPU figure keeps
    // its row and shows a dash.
    SystemStats bare(fixture("proc/three"), fixture("sys/none"));
    StatsHoverCard card(bare, model);
    QStringList labels;
    for (const auto& r : card.rows()) labels << r.label;
    EXPECT_EQ(labels, (QStringList{"CPU", "GPU", "Memory", "Download", "Upload"}));
    EXPECT_EQ(card.rows()[1].value, "—") << "no figure from the graphics card";

    card.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.processNames().size() == 3; }, 5000));
    EXPECT_EQ(card.processNames(), (QStringList{"tool1", "tool2", "tool3"}));
    labels.clear();
    for (const auto& r : card.rows()) labels << r.label;
    EXPECT_TRUE(labels.contains("/")) << "the root volume after the first sample";

    SystemStats busy(fixture("proc/eight"), fixture("sys/thermal"));
    StatsHoverCard eight(busy, model);
    eight.show();
    // Waits for both the processes and the temperature, because the checks below read both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !busy.processes().isEmpty() && busy.cpuTemp(); }, 5000));
    EXPECT_EQ(busy.processes().size(), 8);
    // The limit of five belongs to the card; the statistics still hold all eight processes.
    EXPECT_EQ(eight.processNames().size(), 5);
    // The temperature row slips in at index 1, where the card without a temperature had its GPU
    // row.
    EXPECT_EQ(eight.rows()[1].label, "CPU Temp");
    EXPECT_EQ(eight.rows()[1].value, "52°C");
}

TEST(StatsHoverCard, PillsChooseTheRanking) {
    registerSettingDefaults();
    SystemStats::setProcessIntervalMs(5);
    NotchModel model;
    SystemStats s(fixture("proc/three"), fixture("sys/none"));
    StatsHoverCard card(s, model);
    EXPECT_EQ(card.chosenRanking(), "CPU");
    // A stored value that matches no pill leaves both unlit, and the ranking is then not by
    // energy.
    Defaults::shared().set("stats.rankBy", "Memory");
    EXPECT_EQ(card.chosenRanking(), "") << "neither pill for another value";
    EXPECT_FALSE(SystemStats::byEnergy());

    card.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.processes().size() == 3; }, 5000));
    QAbstractButton* energy = nullptr;
    for (auto* b : card.findChildren<QAbstractButton*>())
        if (b->text() == "Energy") energy = b;
    ASSERT_TRUE(energy);
    energy->click();
    EXPECT_EQ(Defaults::shared().stringOr("stats.rankBy", ""), "Energy");
    EXPECT_EQ(card.chosenRanking(), "Energy");
    // The estimate ranks the same processes, and the card says it is one.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto notes = card.findChildren<TextLine*>();
            return std::any_of(notes.begin(), notes.end(), [](const TextLine* t) {
                // Visibility is part of the test: a note that exists but is hidden must not count.
                return t->text() == "Estimated from CPU time and wake-ups" && t->isVisible();
            });
        },
        5000));
    EXPECT_EQ(card.processNames().size(), 3);
}

TEST(StatsHoverCard, ShownItHoldsThePanelTallAndSamplesEveryThreeSeconds) {
    registerSettingDefaults();
    NotchModel model;
    SystemStats s(fixture("proc/three"), fixture("sys/sensors"));
    // Held by pointer so that the test can destroy the card halfway through, while it is shown.
    auto card = std::make_unique<StatsHoverCard>(s, model);
    EXPECT_EQ(model.cardHeight(), 0);
    card->show();
    // The card reports its height to the model when shown and takes it back when hidden. The zero
    // before showing proves that building the card alone reserves nothing.
    EXPECT_EQ(model.cardHeight(), 470);
    // Showing polls at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.cpuTemp().has_value(); }, 5000));
    const auto* tick = card->findChild<QTimer*>();
    ASSERT_TRUE(tick);
    EXPECT_TRUE(tick->isActive());
    EXPECT_EQ(tick->interval(), 3000);
    card->hide();
    EXPECT_EQ(model.cardHeight(), 0);
    // A hidden card must not go on sampling, so its timer stops with it.
    EXPECT_FALSE(tick->isActive());
    card->show();
    EXPECT_EQ(model.cardHeight(), 470);
    // Destroyed with no hide() first. A height left behind would hold the panel open for a card
    // that is gone.
    card.reset();
    EXPECT_EQ(model.cardHeight(), 0) << "a card taken down while shown lets the panel shrink";
}
