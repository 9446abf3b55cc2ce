// The stocks, screen-time and activity widgets over fake feeds: their texts under two locales, the
// rows they keep, the bar's segments and the numbers under the rings.
#include "app/DesktopWidgetViews.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "timer/Countdown.h"
#include "trackers/ActivityTracker.h"
#include "ui/Look.h"
#include "ui/Placeholder.h"
#include "widgets/ActivityWidgets.h"
#include "widgets/StocksWidget.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <numeric>

namespace {

using Quote = StocksFeed::Quote;

// Each refresh request appends the age it was given, so a test sees both how often and with what
// limit the widget asked. A null list drops the requests.
StocksFeed stocks(StocksFeed::Reading r, QList<double>* refreshes = nullptr) {
    StocksFeed f;
    f.read = [r] { return r; };
    f.refreshIfStale = [refreshes](double age) {
        if (refreshes) *refreshes << age;
    };
    // Stands in for the real chart with a plain widget that carries the trend colour as a
    // property, where the row test reads it back. The parent owns it.
    f.sparkline = [](const QList<double>&, double, const QColor& color, int height, QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setFixedHeight(height);
        w->setProperty("color", color);
        return w;
    };
    return f;
}

// The German percent format puts a no-break space before the sign. An ordinary space in the
// expected text would look the same in a failure message and still not match.
QString nbsp(const char* text) { return QString::fromUtf8(text).replace(' ', QChar(0x00A0)); }

} // namespace

TEST(StocksWidget, ChangeAndPriceTextsFollowTheLocale) {
    struct Case {
        std::optional<Quote> quote;
        const char* locale;
        QString change;
        QString price;
        bool up;
    };
    // The fields are name, price, previous close and chart points. The change is measured against
    // the close: 101.234 over 100 gives +1.23%. A close of 0 cannot be divided by and counts as no
    // change, and no change counts as up.
    const Quote rise{"A", 101.234, 100, {}}, fall{"B", 99.5, 100, {}}, flat{"C", 50, 50, {}},
        noClose{"D", 123.4, 0, {}}, big{"E", 1234567.891, 1200000, {}};
    const Case cases[] = {
        {rise, "en_US", "+1.23%", "101.23", true},
        {rise, "de_DE", nbsp("+1,23 %"), "101,23", true},
        {fall, "en_US", "-0.50%", "99.50", false},
        {fall, "de_DE", nbsp("-0,50 %"), "99,50", false},
        {flat, "en_US", "+0.00%", "50.00", true},
        {noClose, "en_US", "+0.00%", "123.40", true},
        {noClose, "de_DE", nbsp("+0,00 %"), "123,40", true},
        {big, "en_US", "+2.88%", "1,234,567.89", true},
        {big, "de_DE", nbsp("+2,88 %"), "1.234.567,89", true},
        {std::nullopt, "en_US", "", "—", true},
    };
    for (const Case& c : cases) {
        const QString change = StocksWidget::changeText(c.quote, c.locale);
        // Some ICU versions write the minus as U+2212; either is the locale's own sign.
        EXPECT_EQ(QString(change).replace(QChar(0x2212), '-'), c.change) << c.locale << " " << c.price.toStdString();
        EXPECT_EQ(StocksWidget::priceText(c.quote, QLocale(c.locale)), c.price) << c.locale;
        EXPECT_EQ(StocksWidget::up(c.quote), c.up) << c.price.toStdString();
    }
}

TEST(StocksWidget, RowsPlaceholderAndRefresh) {
    QList<double> refreshes;
    {
        StocksWidget empty(stocks({}, &refreshes));
        ASSERT_TRUE(empty.placeholder());
        EXPECT_EQ(empty.placeholder()->text(), "Add stocks in the Stocks tab");
        EXPECT_EQ(empty.placeholder()->icon(), "chart.line.uptrend.xyaxis");
        EXPECT_TRUE(empty.rows().isEmpty());
        EXPECT_TRUE(refreshes.isEmpty());
        // Coming into view asks for quotes more than a minute old.
        empty.show();
        EXPECT_EQ(refreshes, QList<double>({60}));
    }

    StocksFeed::Reading r;
    // Five symbols but quotes for two: the widget keeps the first three in the given order, and
    // TSLA shows what a row looks like without a quote.
    r.symbols = {"AAPL", "MSFT", "TSLA", "NVDA", "AMZN"};
    r.quotes.insert("AAPL", {"Apple Inc.", 210, 200, {200, 205, 210}});
    r.quotes.insert("MSFT", {"Microsoft", 390, 400, {}});
    StocksWidget w(stocks(r));
    w.resize(364, 170);
    w.show();
    // Lets pending layout work finish, since the widths and positions below are read from the real
    // geometry.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.placeholder());
    ASSERT_EQ(w.rows().size(), 3);
    EXPECT_EQ(w.rows()[0]->symbol(), "AAPL");
    EXPECT_EQ(w.rows()[2]->symbol(), "TSLA");
    // A chart in the trend colour only with points; the figures keep to the trailing edge.
    ASSERT_TRUE(w.rows()[0]->chart());
    EXPECT_EQ(w.rows()[0]->chart()->property("color").value<QColor>(), Look::named(NamedColor::Green));
    // No points means no chart, yet the trend still comes from the prices: 390 against a close of
    // 400 is red.
    EXPECT_FALSE(w.rows()[1]->chart());
    EXPECT_EQ(w.rows()[1]->trend(), Look::named(NamedColor::Red));
    for (StockWidgetRow* row : w.rows()) {
        EXPECT_EQ(row->figures()->width(), 84);
        // QRect's right edge is left + width - 1, hence the extra 1: the last pixel of the figures
        // is at 347 with a 16 px margin after it.
        EXPECT_EQ(row->mapTo(&w, row->figures()->geometry().topRight()).x(), 364 - 16 - 1)
            << row->symbol().toStdString();
    }
    // A symbol without a quote: empty name, the dash, an empty green badge.
    EXPECT_EQ(w.rows()[2]->nameText(), "");
    EXPECT_EQ(w.rows()[2]->priceText(), "—");
    EXPECT_EQ(w.rows()[2]->changeText(), "");
    EXPECT_EQ(w.rows()[2]->trend(), Look::named(NamedColor::Green));
    // The rows share the height equally.
    EXPECT_LE(std::abs(w.rows()[0]->height() - w.rows()[2]->height()), 1);
}

namespace {

// The apps map holds seconds per name. The lambda returns a copy of it on every read, so the
// widget sees the same day each time.
ScreenTimeFeed screenTime(QHash<QString, double> apps, bool enabled = true) {
    ScreenTimeFeed f;
    f.read = [apps, enabled] { return ScreenTimeFeed::Reading{apps, enabled}; };
    f.duration = [](double s) { return duration(s); };
    return f;
}

} // namespace

// Durations drop the seconds: 90 s reads 1m, and 40 s reads 0m but still gets a line and fills the
// bar. The message for an empty day depends on the switch, and it stays empty as soon as there is
// an app.
TEST(ScreenTimeWidget, TotalsLinesAndTheBar) {
    struct Case {
        QHash<QString, double> apps;
        bool enabled;
        QString total;
        QString empty;
        qsizetype lines;
        bool barFull; // the coloured segments reach the end of the bar
    };
    QHash<QString, double> seven;
    // Gives 4200 s for App 0 down to 600 s for App 6 in steps of 600, together 16800 s or 4h 40m.
    // The distinct values make the ranking independent of the hash's order.
    for (int i = 0; i < 7; ++i) seven.insert(QString("App %1").arg(i), 600 * (7 - i));
    const Case cases[] = {
        {{}, true, "0m", "Nothing yet today", 0, false},
        {{}, false, "0m", "Screen Time is off", 0, false},
        {{{"Firefox", 90}}, true, "1m", "", 1, true},
        {{{"Terminal", 40}}, true, "0m", "", 1, true},
        {{{"Code", 7200}, {"Files", 300}}, true, "2h 5m", "", 2, true},
        {seven, true, "4h 40m", "", 5, false},
    };
    for (const Case& c : cases) {
        ScreenTimeWidget w(screenTime(c.apps, c.enabled));
        w.resize(364, 170);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.totalText(), c.total);
        EXPECT_EQ(w.emptyText(), c.empty);
        ASSERT_EQ(w.lines().size(), c.lines) << c.total.toStdString();
        const QList<double> widths = w.bar()->widths();
        EXPECT_EQ(widths.size(), c.lines);
        EXPECT_EQ(w.bar()->width(), 130);
        // Segments are shares of the whole total, not of the lines shown. The five largest of the
        // seven add up to 15000 of 16800 s, about 116 of the 130 px, and the rest of the bar stays
        // uncoloured.
        const double coloured = std::accumulate(widths.begin(), widths.end(), 0.0);
        if (c.barFull)
            EXPECT_NEAR(coloured, 130, 1e-9) << c.total.toStdString();
        else
            EXPECT_LT(coloured, 130 - 1) << c.total.toStdString();
    }
    // The seven: ranked largest first, the two smallest only in the total.
    ScreenTimeWidget w(screenTime(seven));
    EXPECT_EQ(w.lines().first(), std::pair(QString("App 0"), QString("1h 10m")));
    EXPECT_EQ(w.lines().last(), std::pair(QString("App 4"), QString("30m")));
    EXPECT_EQ(ScreenTimeWidget::total(seven), 16800);
    // One colour for each of the five lines that can appear.
    EXPECT_EQ(ScreenTimeWidget::colors().size(), 5);
    EXPECT_EQ(ScreenTimeWidget::colors()[0], Look::named(NamedColor::Blue));
    EXPECT_EQ(ScreenTimeWidget::colors()[4], Look::named(NamedColor::Purple));
    // A total of zero gives zero widths instead of a division by zero.
    EXPECT_EQ(ScreenTimeBar::widths({10, 20}, 0, 130), QList<double>({0, 0}));
}

TEST(ActivityWidget, NumbersUnderTheRings) {
    struct Case {
        double mm;
        qint64 keys;
        int sessions;
        QStringList shown;
    };
    const Case cases[] = {{0, 0, 0, {"0m", "0", "0"}},
                          {1499, 3, 1, {"1m", "3", "1"}},
                          {1500.5, 12345, 4, {"2m", "12345", "4"}},
                          {120000, 1234567, 12, {"120m", "1234567", "12"}}};
    for (const Case& c : cases) {
        ActivityFeed f;
        f.read = [c] { return ActivityFeed::Reading{c.mm, c.keys, c.sessions}; };
        double ringSize = 0;
        // Notes the size the widget asks for and returns an empty widget. ringSize is captured by
        // reference and declared before w, so it is still there whenever the widget calls back.
        f.rings = [&ringSize](double size, QWidget* parent) {
            ringSize = size;
            return new QWidget(parent);
        };
        ActivityWidget w(f);
        EXPECT_EQ(w.numbers(), c.shown);
        // The rings are requested while the widget is being built; it is not shown in this test.
        EXPECT_EQ(ringSize, 92);
        EXPECT_EQ(w.rings()->size(), QSize(92, 92));
    }
}

// Over the shared tracker as the composition root wires them: both widgets follow its published day.
TEST(TrackerWidgets, FollowTheTrackersDay) {
    ScopedManualClock clock;
    ActivityTracker& tracker = ActivityTracker::shared();
    // Both widgets exist before the sample arrives, so the checks pass only if they follow the
    // tracker instead of reading it once at the start.
    ActivityWidget activity(activityFeed(tracker, Countdown::shared()));
    ScreenTimeWidget screen(screenTimeFeed(tracker));
    ActivityDay day;
    day.mm = 1500.5;
    day.keys = 12345;
    // 125 minutes in seconds, shown as 2h 5m both in the total and on the single line.
    day.apps = {{"XTerm", 125 * 60}};
    tracker.showSample(day);
    clock.clock.advance(1);
    // The session count is read from the shared countdown rather than written as 0, because that
    // object lives across tests and may already have counted some.
    EXPECT_EQ(activity.numbers(), QStringList({"2m", "12345", QString::number(Countdown::shared().sessionsToday())}));
    EXPECT_EQ(screen.totalText(), "2h 5m");
    ASSERT_EQ(screen.lines().size(), 1);
    EXPECT_EQ(screen.lines().first(), std::pair(QString("XTerm"), QString("2h 5m")));
}

TEST(TrackerWidgets, TheEmptyStateFollowsTheScreenTimeSwitch) {
    ScopedManualClock clock;
    // The tracker is shared, so an empty day replaces whatever an earlier test left; with apps in
    // it the message would stay empty.
    ActivityTracker::shared().showSample({});
    clock.clock.advance(1);
    ScreenTimeWidget w(screenTimeFeed(ActivityTracker::shared()));
    Defaults::shared().set("screenTime.enabled", true);
    EXPECT_EQ(w.emptyText(), "Nothing yet today");
    // The widget stays the same across the change: the message has to follow the stored switch
    // without being rebuilt.
    Defaults::shared().set("screenTime.enabled", false);
    EXPECT_EQ(w.emptyText(), "Screen Time is off");
    // Removes the key so that tests running later find the switch unset. The checks above are
    // EXPECTs, which do not end the test, so this line is reached even when one fails.
    Defaults::shared().remove("screenTime.enabled");
}
