/*
 * Checks what a WeatherWidget shows for a fixed reading and when it asks for a newer one. One
 * helper builds the reading, and another wraps it in a feed that returns a copy and can count
 * refresh calls. Most tests pass the feed to a widget and compare its text, columns or colours,
 * while the hour labels are checked through a static call.
 */
#include "widgets/WeatherWidget.h"
#include "platform/base/Clock.h"
#include "ui/SymbolView.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

const QDateTime kNoon(QDate(2026, 3, 11), QTime(12, 0), Qt::UTC);

WeatherFeed::Reading forecast(int hours) {
    WeatherFeed::Reading r;
    r.temp = 14;
    r.hi = 21;
    r.lo = 12;
    r.city = "Lyon";
    r.status = "Weather unavailable";
    r.condition = "Partly Cloudy";
    r.symbol = "cloud.sun.fill";
    r.sky = {QColor(1, 2, 3), QColor(4, 5, 6)};
    // Hours start at noon and rise by one degree: forecast(3) gives 12:00, 13:00 and 14:00 at 10,
    // 11 and 12 degrees, and forecast(0) gives none.
    for (int i = 0; i < hours; ++i) r.hours.append({kNoon.addSecs(3600 * i), "cloud.fill", 10 + i});
    r.updated = kNoon;
    return r;
}

WeatherFeed feed(const WeatherFeed::Reading& r, int* refreshes = nullptr) {
    WeatherFeed f;
    f.read = [r] { return r; };
    // The counter is held by pointer, so it must outlive the feed and its copies; with null the
    // calls go uncounted.
    f.refresh = [refreshes] {
        if (refreshes) ++*refreshes;
    };
    return f;
}

} // namespace

TEST(WeatherWidget, ShowsTheForecast) {
    WeatherWidget w(feed(forecast(3)));
    EXPECT_EQ(w.placeText(), "Lyon");
    EXPECT_EQ(w.temperatureText(), "14°");
    EXPECT_EQ(w.conditionText(), "Partly Cloudy");
    EXPECT_TRUE(w.rangeShown());
    EXPECT_EQ(w.rangeText(), "H:21° L:12°");
    EXPECT_EQ(w.sky(), (QList<QColor>{QColor(1, 2, 3), QColor(4, 5, 6)}));
}

TEST(WeatherWidget, WithoutATemperatureShowsTheStatus) {
    WeatherFeed::Reading r = forecast(0);
    // Symbol, condition and sky stay filled in, so the checks below prove that a missing
    // temperature alone hides them.
    r.temp.reset();
    r.city.clear();
    WeatherWidget w(feed(r));
    EXPECT_EQ(w.placeText(), "My Location");
    EXPECT_EQ(w.temperatureText(), "--");
    EXPECT_EQ(w.conditionText(), "Weather unavailable");
    EXPECT_FALSE(w.rangeShown());
    EXPECT_TRUE(w.hourColumns().isEmpty());
    // Nothing known of the sky: no condition picture and no sky of a clear day.
    EXPECT_TRUE(w.findChildren<SymbolView*>().size() == 1) << "only the place's arrow";
    EXPECT_NE(w.findChildren<SymbolView*>().value(0)->symbol(), "cloud.sun.fill");
    EXPECT_TRUE(w.sky().isEmpty());
}

TEST(WeatherWidget, AtMostSixHoursSharingTheRow) {
    for (const auto& [given, shown] : {std::pair{8, 6}, std::pair{2, 2}}) {
        WeatherWidget w(feed(forecast(given)));
        w.resize(364, 170);
        w.show();
        ASSERT_EQ(w.hourColumns().size(), shown) << given;
        EXPECT_EQ(w.hourLabels().first(), "Now");
        const int first = w.hourColumns().first()->width();
        for (QWidget* c : w.hourColumns()) EXPECT_NEAR(c->width(), first, 1) << given;
        // Whole-pixel widths lose up to a pixel per column: six columns in 332 pixels are about 55
        // wide, and 6 * 55 = 330 is within the tolerance of 6.
        EXPECT_NEAR(first * shown, 364 - 32, shown) << given;
    }
}

TEST(WeatherWidget, HourLabelsFollowTheLocale) {
    const QDateTime three(QDate(2026, 3, 11), QTime(15, 0));
    EXPECT_EQ(WeatherWidget::hourLabel(0, three, QLocale(QLocale::English, QLocale::UnitedStates)), "Now");
    EXPECT_EQ(WeatherWidget::hourLabel(1, three, QLocale(QLocale::English, QLocale::UnitedStates)), "3 PM");
    EXPECT_EQ(WeatherWidget::hourLabel(1, three, QLocale(QLocale::German, QLocale::Germany)), "15");
}

TEST(WeatherWidget, RefreshesOnShowOnlyWhenStale) {
    // With the clock held at noon, a reading is stale only past 1800 seconds: exactly 1800 asks
    // for nothing, 1801 asks once, and so does a missing time.
    ScopedManualClock clock(kNoon);
    const struct {
        std::optional<QDateTime> updated;
        int refreshes;
    } cases[] = {
        {kNoon.addSecs(-1799), 0},
        {kNoon.addSecs(-1800), 0},
        {kNoon.addSecs(-1801), 1},
        {std::nullopt, 1},
    };
    for (const auto& c : cases) {
        WeatherFeed::Reading r = forecast(1);
        r.updated = c.updated;
        int refreshes = 0;
        WeatherWidget w(feed(r, &refreshes));
        EXPECT_EQ(refreshes, 0) << "built, not yet shown";
        w.show();
        EXPECT_EQ(refreshes, c.refreshes) << (c.updated ? c.updated->toString().toStdString() : "never");
    }
}
