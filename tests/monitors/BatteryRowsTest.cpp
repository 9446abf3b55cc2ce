// The Battery pane's status rows and history chart, offscreen over a fixture battery.
#include "settings/BatteryRows.h"
#include "app/BatteryRowsFeed.h"
#include "monitors/Battery.h"
#include "settings/DynamicRows.h"
#include "settings/RowHeader.h"
#include "settings/SegmentedControl.h"
#include "settings/SettingsData.h"
#include "settings/SimpleRow.h"

#include "core/NamedColor.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/Look.h"
#include "ui/TextBlock.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// Checks the settings pane's status lines and its history chart over fixture batteries, offscreen.
// A Battery feeds a BatteryRowsFeed, which the row widgets read, so a change in the model should
// reach the widgets with no call on the rows themselves. The status rows first show what a poll
// knows and gain the health values once they are shown. The chart takes the samples within the
// picked span, and shows a waiting text instead when there are too few for a line.
QString fixture(const char* name) { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/fixtures/power_supply/") + name; }

// A fixed present, so that the samples' ages against each span are exact.
const QDateTime kNow(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC);

// Whether the image holds a pixel near the colour.
bool holds(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A margin below 40 in each channel lets a smoothed or slightly blended line still
            // count as the colour.
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

} // namespace

TEST(BatteryRows, FourLinesWithADashForWhatIsNotKnown) {
    registerSettingDefaults();
    struct Case {
        const char* folder;
        QStringList before, after; // before and after the health read the rows ask for
    };
    // The dashes left after the health read are values the fixture does not supply: the charging
    // battery reports no cycle count, and the full one none of the three.
    const Case cases[] = {
        {"charging-usb-pd", {"On power · 60%", "—", "—", "—"}, {"On power · 60%", "100%", "—", "31.2°C"}},
        {"discharging",
         {"On battery · 47% · 2 hr 0 min left", "—", "—", "—"},
         {"On battery · 47% · 2 hr 0 min left", "80%", "312", "—"}},
        {"full", {"On power · 100%", "—", "—", "—"}, {"On power · 100%", "—", "—", "—"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Battery b(fixture(c.folder));
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.available(); }, 3000));
        // Feed and rows are built over the battery, so they are declared after it and destroyed
        // before it.
        BatteryRowsFeed feed(b);
        BatteryStatusRows rows(feed);
        ASSERT_EQ(rows.rows().size(), 4);
        // Read before show(), since showing the rows is what asks for the health values.
        EXPECT_EQ(rows.values(), c.before);
        QStringList titles;
        for (SimpleRow* row : rows.rows()) titles << row->header()->title()->text();
        EXPECT_EQ(titles, (QStringList{"Status", "Health", "Cycle Count", "Temperature"}));
        rows.show();
        // The health read answers before a later poll does.
        int polls = 0;
        b.onChange = [&](auto, auto) { ++polls; };
        b.poll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return polls > 0; }, 3000));
        EXPECT_EQ(rows.values(), c.after);
    }
    EXPECT_EQ(BatteryStatusRows::healthText(87), "87%");
    // One decimal is kept, with rounding: 30.456 becomes 30.5.
    EXPECT_EQ(BatteryStatusRows::temperatureText(30.456), "30.5°C");
    // A count of zero that is passed in is shown as 0; the dash stands for a value that is not
    // known.
    EXPECT_EQ(BatteryStatusRows::cyclesText(0), "0");
}

TEST(BatteryRows, TheChartsSpanLeavesOutASampleAtTheLimit) {
    // Each limit has one sample exactly on it and, for the day and the week, one a second inside.
    // The percents 1 to 7 serve only to name the samples in the results.
    const QList<BatterySample> history{{kNow.addSecs(-720 * 3600 - 1), 1},
                                       {kNow.addSecs(-720 * 3600), 2},
                                       {kNow.addSecs(-168 * 3600), 3},
                                       {kNow.addSecs(-168 * 3600 + 1), 4},
                                       {kNow.addSecs(-24 * 3600), 5},
                                       {kNow.addSecs(-24 * 3600 + 1), 6},
                                       {kNow, 7}};
    const auto levels = [&](int hours) {
        QList<int> out;
        for (const BatterySample& s : BatteryHistoryRow::within(history, kNow, hours)) out << s.percent;
        return out;
    };
    // Sample 5 is exactly 24 hours old and is left out, while 6, a second younger, is in.
    EXPECT_EQ(levels(24), (QList<int>{6, 7}));
    EXPECT_EQ(levels(168), (QList<int>{4, 5, 6, 7}));
    // Sample 2 is exactly 30 days old and is not drawn, although the stored history keeps a sample
    // of that age when it is trimmed.
    EXPECT_EQ(levels(720), (QList<int>{3, 4, 5, 6, 7}));
}

TEST(BatteryRows, TheHistoryRowDrawsTheChartOrWaits) {
    registerSettingDefaults();
    ScopedManualClock clock(kNow);
    Battery b(fixture("discharging"));
    // Hands the model its samples directly, three days and ten minutes old, so a day holds one of
    // them and a week both.
    b.showHistory({{kNow.addSecs(-3 * 86400), 90}, {kNow.addSecs(-600), 85}});
    BatteryRowsFeed feed(b);
    BatteryHistoryRow row(feed);
    row.resize(560, 200);
    // One sample in the day: the waiting text.
    EXPECT_EQ(row.rangeHours(), 24);
    ASSERT_TRUE(row.chart()->waiting());
    EXPECT_EQ(row.chart()->waiting()->text(), "History fills in as Lumbra runs — one sample every 5 minutes.");
    // The waiting text and the chart view take each other's place: one sample makes no line, so no
    // view exists yet.
    EXPECT_FALSE(row.chart()->chartView());
    EXPECT_EQ(row.picker()->options(), (QStringList{"24 Hours", "7 Days", "30 Days"}));

    // A week: both samples, a line between them over a fixed 0–100 % scale on the trailing side.
    row.picker()->choose(1);
    EXPECT_EQ(row.rangeHours(), 168);
    ASSERT_TRUE(row.chart()->chartView());
    EXPECT_EQ(row.chart()->samples().size(), 2);
    EXPECT_EQ(row.chart()->height(), BatteryChart::kHeight);
    // The view comes from the chart module.
    auto* view = qobject_cast<QChartView*>(row.chart()->chartView());
    ASSERT_TRUE(view);
    QChart* chart = view->chart();
    const auto axes = chart->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto* y = qobject_cast<QValueAxis*>(axes.first());
    ASSERT_TRUE(y);
    EXPECT_EQ(y->min(), 0);
    EXPECT_EQ(y->max(), 100);
    // Three ticks over 0 to 100 fall at 0, 50 and 100, and the format prints the middle one as
    // 50%.
    EXPECT_EQ(y->tickCount(), 3);
    EXPECT_EQ(y->labelFormat(), "%d%%");
    EXPECT_EQ(y->alignment(), Qt::AlignRight);

    // A new sample shows at once.
    b.showHistory({{kNow.addSecs(-3 * 86400), 90}, {kNow.addSecs(-600), 85}, {kNow.addSecs(-300), 84}});
    // The row was not touched in between, so the new list came through the feed, and the week
    // picked before still applies.
    EXPECT_EQ(row.chart()->samples().size(), 3);

    // Drawn: the green line and its labels.
    row.show();
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    const QImage image = row.grab().toImage();
    QTemporaryDir dir;
    // The picture is written and read back to show that the grab gave a real image, and the folder
    // removes itself afterwards.
    ASSERT_TRUE(image.save(dir.filePath("battery-history.png")));
    EXPECT_FALSE(QImage(dir.filePath("battery-history.png")).isNull());
    EXPECT_TRUE(holds(image, Look::named(NamedColor::Green)));

    // Made again, the row starts at a day.
    BatteryHistoryRow fresh(feed);
    // The picked span belongs to the row: a second row over the same feed does not take over the
    // week chosen in the first.
    EXPECT_EQ(fresh.rangeHours(), 24);
}

TEST(BatteryRows, ThePaneFindsBothRows) {
    // The rows are made by name from a registry, so they must be registered before make is asked
    // for them.
    BatteryRowsFeed::registerRows();
    for (const char* id : {"batteryStatus", "batteryHistory"}) {
        // Made without a parent, so the pointer here owns the widget and deletes it.
        std::unique_ptr<QWidget> w(DynamicRows::make(QLatin1String(id), nullptr));
        EXPECT_TRUE(w) << id;
    }
}
