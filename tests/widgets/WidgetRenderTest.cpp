// Every widget drawn on its window's size: something shows, inside the rounded corners only.
#include "app/DesktopWidgetViews.h"
#include "diagnostics/Snapshot.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "widgets/DesktopWidget.h"
#include "widgets/DesktopWidgets.h"

#include "trackers/ActivityRings.h"
#include "trackers/ActivityTracker.h"
#include "trackers/StockRow.h"
#include "widgets/ActivityWidgets.h"
#include "widgets/CalendarWidget.h"
#include "widgets/MonthWidget.h"
#include "widgets/NotesWidget.h"
#include "widgets/NowPlayingWidget.h"
#include "widgets/RemindersWidget.h"
#include "widgets/StatusWidgets.h"
#include "widgets/StocksWidget.h"
#include "widgets/SunWidget.h"
#include "widgets/WeatherWidget.h"
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Draws the view as its window would, on clear pixels; kept as PNGs in $LUMBRA_WIDGET_PNGS.
QImage render(const QString& id, const QString& name) {
    // The frame lives only for this call, so the provider for the id must be in place before it,
    // and the image returned must not depend on the widget.
    auto frame = std::make_unique<DesktopWidget>(id);
    QWidget* content = frame.get();
    const QSize size = DesktopWidgets::size(id);
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->resize(size);
    content->show();
    // Lets events queued by showing, such as layout requests, run before the picture is taken.
    QCoreApplication::processEvents();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so without this the corner alpha checks would read
    // leftover memory.
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the window's own background out, which would
    // otherwise fill the corners.
    content->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString folder = qEnvironmentVariable("LUMBRA_WIDGET_PNGS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(name + ".png"));
    }
    return image;
}

} // namespace

TEST(WidgetRender, EveryWidgetDrawsInsideItsCorners) {
    // Registered first, so that the providers set below take the place of the usual ones for their
    // ids; the clocks and the photo keep theirs.
    registerDesktopWidgets();
    // A held time keeps the pictures the same from run to run and sits among the dates of the
    // readings below.
    ScopedManualClock clock(QDateTime(QDate(2025, 7, 10), QTime(13, 42, 17), Qt::UTC));
    QTemporaryDir pictures;
    QImage picture(400, 300, QImage::Format_RGB32);
    // One plain colour lets a single pixel be compared at the end, however the picture is scaled
    // or cropped.
    picture.fill(QColor(40, 140, 90));
    picture.save(pictures.filePath("a.png"));

    BatteriesFeed b;
    b.read = [] { return BatteriesFeed::Reading{76, true, {{"airpodspro", 18}, {"keyboard", 64}}}; };
    SystemFeed s;
    s.read = [] { return SystemFeed::Reading{0.4567, 0.62, 0.81, "52°C", "—", {1234.9}}; };
    TimerFeed t;
    t.read = [] { return TimerFeed::Reading{true, false, 0.4, 600, TimerFeed::Mode::Focus}; };

    // This provider and those below capture feeds by reference, so they may only be called while
    // this test's locals are alive.
    DesktopWidget::provide("batteries", [&b](QWidget* parent) { return new BatteriesWidget(b, parent); });
    DesktopWidget::provide("system", [&s](QWidget* parent) { return new SystemWidget(s, parent); });
    DesktopWidget::provide("timer", [&t](QWidget* parent) { return new TimerWidget(t, parent); });
    WeatherFeed w;
    w.read = [] {
        // The values are matched to the fields by position, so their order must follow the struct.
        // The last one, 13:40, is 2 minutes 17 seconds before the held clock, well within the 1800
        // seconds after which showing the widget asks for a refresh.
        WeatherFeed::Reading r{14,
                               21,
                               12,
                               "Lyon",
                               "",
                               "Partly Cloudy",
                               "cloud.sun.fill",
                               {QColor::fromRgbF(0.40f, 0.50f, 0.62f), QColor::fromRgbF(0.60f, 0.68f, 0.77f)},
                               {},
                               QDateTime(QDate(2025, 7, 10), QTime(13, 40), Qt::UTC)};
        const char* symbols[] = {"cloud.sun.fill", "cloud.fill",     "cloud.rain.fill", "sun.max.fill",
                                 "cloud.fill",     "cloud.sun.fill", "cloud.fill"};
        // Seven hours, one more than the widget shows, running from 13:00 to 19:00 with
        // temperatures 14, 15, 16, 14, 15, 16, 14. The bound must not exceed the number of
        // symbols.
        for (int i = 0; i < 7; ++i)
            r.hours.append({QDateTime(QDate(2025, 7, 10), QTime(13 + i, 0)), symbols[i], 14 + i % 3});
        return r;
    };
    SunFeed sun;
    sun.read = [] {
        const QDate day(2025, 7, 10);
        // The held time of 13:42 falls between the first pair of times, 5:50 and 20:10, and the
        // second entry of the first list carries on into the next day.
        return SunFeed::Reading{
            {QDateTime(day, QTime(5, 50), Qt::UTC), QDateTime(day.addDays(1), QTime(5, 51), Qt::UTC)},
            {QDateTime(day, QTime(20, 10), Qt::UTC)},
            QDateTime(day, QTime(13, 40), Qt::UTC)};
    };
    DesktopWidget::provide("sun", [&sun](QWidget* parent) { return new SunWidget(sun, parent); });
    DesktopWidget::provide("weather", [&w](QWidget* parent) { return new WeatherWidget(w, parent); });
    // One agenda feeds three widgets, calendar, month and reminders, so its reading has to hold
    // both events and reminders.
    AgendaFeed agenda;
    agenda.read = [] {
        const QDate day(2025, 7, 10);
        AgendaFeed::Reading r;
        r.calendarAccess = r.remindersAccess = true;
        // A short event, one with a title long enough to crowd its row, and one from midnight to
        // midnight two days later with its flag set.
        r.events = {{"standup", "Standup", QDateTime(day, QTime(14, 7)), QDateTime(day, QTime(14, 30)), false,
                     QColor(255, 59, 48)},
                    {"review", "Design review with a long title", QDateTime(day, QTime(16, 0)),
                     QDateTime(day, QTime(17, 0)), false, QColor(0, 122, 255)},
                    {"trip", "Trip", QDateTime(day.addDays(2), QTime(0, 0)), QDateTime(day.addDays(3), QTime(0, 0)),
                     true, QColor(52, 199, 89)}};
        for (int i = 1; i <= 7; ++i) r.reminders.append({QString::number(i), "Reminder " + QString::number(i), "l"});
        return r;
    };
    DesktopWidget::provide("calendar", [&agenda](QWidget* parent) { return new CalendarWidget(agenda, parent); });
    DesktopWidget::provide("month", [&agenda](QWidget* parent) { return new MonthWidget(agenda, parent); });
    DesktopWidget::provide("reminders", [&agenda](QWidget* parent) { return new RemindersWidget(agenda, parent); });
    // An artwork of two colours, so the blurred background shows both.
    QImage art(200, 200, QImage::Format_RGB32);
    art.fill(QColor(230, 120, 40));
    // Paints the left half, x from 0 to 99, blue over the orange fill.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x) art.setPixel(x, y, qRgb(40, 90, 200));
    NowPlayingFeed np;
    // The artwork is captured by value; QImage shares its pixels, so the copy is cheap.
    np.read = [art] {
        return NowPlayingFeed::Reading{true,
                                       "Midnight City (Extended Night Drive Version, Remastered)",
                                       "M83 with the Hurry Up Orchestra and Friends",
                                       244,
                                       61,
                                       art};
    };
    DesktopWidget::provide("nowPlaying", [&np](QWidget* parent) { return new NowPlayingWidget(np, parent); });
    NoteFeed note;
    note.text = [] { return QString("Buy milk\nCall Sam about the trip\nFinish the report"); };
    DesktopWidget::provide("notes", [&note](QWidget* parent) { return new NotesWidget(note, parent); });
    StocksFeed st;
    st.read = [] {
        StocksFeed::Reading r;
        // Four symbols but only two quotes, so the last two rows are drawn with no quote to show.
        r.symbols = {"AAPL", "MSFT", "TSLA", "NVDA"};
        // One quote rises, 231.4 against 228, and the next falls, 1412.25 against 1420, so both
        // directions are drawn. In each, the points start at the baseline and end at the price.
        r.quotes.insert("AAPL", {"Apple Inc.", 231.4, 228.0, {228, 229.5, 230.2, 229.9, 231.4}});
        r.quotes.insert("MSFT", {"Microsoft Corporation", 1412.25, 1420, {1420, 1415, 1413, 1411, 1412.25}});
        return r;
    };
    // The widget gets its chart through this function; the parent passed in owns the new Sparkline
    // and deletes it.
    st.sparkline = [](const QList<double>& points, double baseline, const QColor& color, int height, QWidget* parent) {
        return new Sparkline(points, baseline, color, height, parent);
    };
    DesktopWidget::provide("stocks", [&st](QWidget* parent) { return new StocksWidget(st, parent); });
    ScreenTimeFeed sc;
    // Six entries, longest first, adding up to 11220 seconds, or 3 hours 7 minutes.
    sc.read = [] {
        return ScreenTimeFeed::Reading{
            {{"Firefox", 5400}, {"Terminal", 2700}, {"Code", 1800}, {"Slack", 900}, {"Files", 300}, {"Music", 120}},
            true};
    };
    sc.duration = [](double seconds) { return duration(seconds); };
    DesktopWidget::provide("screenTime", [&sc](QWidget* parent) { return new ScreenTimeWidget(sc, parent); });
    ActivityFeed ac;
    ac.read = [] { return ActivityFeed::Reading{42'400, 3120, 2}; };
    // As with the sparkline, the rings belong to the parent they are given.
    ac.rings = [](double size, QWidget* parent) { return new ActivityRings(size, parent); };
    DesktopWidget::provide("activity", [&ac](QWidget* parent) { return new ActivityWidget(ac, parent); });
    for (const char* id :
         {"clock", "digitalClock", "worldClock", "batteries", "system", "timer", "photo", "calendar", "weather", "sun",
          "month", "reminders", "nowPlaying", "notes", "stocks", "screenTime", "activity"}) {
        // The id also names the saved file, so the clock ends up in clock.png when a folder is
        // set.
        const QImage image = render(id, id);
        EXPECT_FALSE(Snapshot::isFlat(image)) << id;
        // The corner pixel lies outside the 24-point rounding.
        EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0) << id;
        // An opaque centre shows that the card itself was painted, which a few marks on clear
        // pixels would not.
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << id;
    }
    // Puts the usual providers back, since those above refer to locals that vanish when this test
    // returns.
    registerDesktopWidgets();
    // The setting names the folder, not the file, and the folder is deleted when the test ends.
    Defaults::shared().set("widget.photoPath", pictures.path());
    // A name of its own keeps this picture from overwriting the photo.png drawn in the loop.
    const QImage shown = render("photo", "photo-picture");
    // Building a QColor from a pixel value drops its alpha, so this compares only the colour.
    EXPECT_EQ(QColor(shown.pixel(85, 85)), QColor(40, 140, 90));
    EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 0);
}
