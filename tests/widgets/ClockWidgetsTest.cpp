/*
 * Checks the clock faces from their arithmetic up to the pixels on the screen. The static
 * functions for angles, offsets, city names and day or night are tested on tables of fixed
 * moments; the widgets are then given such moments through render, show or a beat of the shared
 * timeline and asked what they display. Drawing tests compare a widget's picture with a fresh,
 * complete painting of the same moment. Tests share the process-wide default locale, the stored
 * list of zones and the timeline's listeners, so what a test leaves in them is seen by the next.
 */
#include "widgets/ClockWidgets.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "support/ScopedZone.h"
#include "ui/TextLine.h"
#include "widgets/ClockTimeline.h"
#include "widgets/WorldClockWidget.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QtMath>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Built in UTC, so the instant is the same on any machine. The default day matters only where a
// date or a daylight saving rule is involved.
QDateTime utc(int h, int m, int s, QDate day = QDate(2025, 3, 14)) { return QDateTime(day, QTime(h, m, s), Qt::UTC); }

} // namespace

TEST(AnalogClock, HandAngles) {
    struct Case {
        QTime time;
        AnalogClock::Angles angles;
    };
    // Hands move continuously. At 9:59:30 the hour hand stands at 9 × 30 + 59.5 × 0.5 = 299.75
    // degrees and the minute hand at 59.5 × 6 = 357. Hours wrap at twelve, so 15:00 gives the
    // angles of 3:00, and 12:30 gives 15 and not 375.
    const Case cases[] = {
        {QTime(3, 0, 0), {90, 0, 0}},
        {QTime(12, 30, 0), {15, 180, 0}},
        {QTime(9, 59, 30), {299.75, 357, 180}},
        {QTime(15, 0, 0), {90, 0, 0}},
    };
    for (const Case& c : cases) {
        const AnalogClock::Angles a =
            AnalogClock::angles(QDateTime(QDate(2025, 6, 1), c.time, Qt::UTC), QTimeZone::utc());
        EXPECT_DOUBLE_EQ(a.hour, c.angles.hour) << c.time.toString().toStdString();
        EXPECT_DOUBLE_EQ(a.minute, c.angles.minute) << c.time.toString().toStdString();
        EXPECT_DOUBLE_EQ(a.second, c.angles.second) << c.time.toString().toStdString();
    }
    // Another zone reads its own wall clock for the same instant.
    EXPECT_DOUBLE_EQ(AnalogClock::angles(utc(0, 0, 0), QTimeZone(3 * 3600)).hour, 90);
}

TEST(AnalogClock, TheDialIsRoundAndCentred) {
    // The shorter side sets the diameter, and the spare length is split evenly: (200 - 120) / 2 =
    // 40 on the left.
    EXPECT_EQ(AnalogClock::dial(QRectF(0, 0, 200, 120)), QRectF(40, 0, 120, 120));
    EXPECT_EQ(AnalogClock::dial(QRectF(10, 10, 146, 146)), QRectF(10, 10, 146, 146));
}

TEST(ClockWidget, DialInsetOnBlack) {
    ClockWidget w;
    w.resize(170, 170);
    w.show();
    // 170 - 2 × 12 = 146 leaves the same margin on all four sides.
    EXPECT_EQ(w.dial()->geometry(), QRect(12, 12, 146, 146));
    EXPECT_EQ(w.dial()->face(), QColor(Qt::black));
    EXPECT_EQ(w.dial()->ink(), QColor(Qt::white));
}

TEST(ClockTimeline, OneTimerForEveryClock) {
    ClockTimeline& t = ClockTimeline::shared();
    // The timeline is shared by the whole process and may already have listeners, so the counts
    // below are taken relative to this one.
    const int before = t.listeners();
    {
        ClockWidget a;
        DigitalClockWidget b;
        WorldClockWidget c;
        EXPECT_EQ(t.listeners(), before + 3);
        EXPECT_TRUE(t.running());
        ScopedManualClock clock(utc(10, 0, 5));
        // Calls the beat directly instead of waiting for the timer. It has to come after the
        // manual clock is set, since the dial must then show that clock's time.
        t.beat();
        EXPECT_EQ(a.dial()->date(), utc(10, 0, 5));
    }
    // The three clocks went out of scope above, and each must have taken its registration with it.
    EXPECT_EQ(t.listeners(), before);
    // The timer stops with its last listener, which can be seen here just when there was none
    // before the test.
    if (before == 0) EXPECT_FALSE(t.running());
}

TEST(WorldClockWidget, Offset) {
    const QTimeZone here = QTimeZone::utc();
    struct Case {
        int zoneSeconds;
        QDateTime at;
        const char* text;
    };
    // The day word compares calendar dates in the two zones, and the hours compare their offsets.
    // 19800 seconds are 5 h 30 min, shown as +5:30H; whole hours drop the minutes, and equal
    // offsets drop the number. At 23:00:00 UTC a zone one hour ahead reads 00:00, hence
    // "Tomorrow", while a second earlier it was still "Today". Negative offsets use the minus sign
    // U+2212, not a hyphen.
    const Case cases[] = {
        {19800, utc(12, 0, 0), "Today, +5:30H"},
        {9 * 3600, utc(20, 0, 0), "Tomorrow, +9H"},
        {-5 * 3600, utc(2, 0, 0), "Yesterday, \u22125H"},
        {2700, utc(12, 0, 0), "Today, +0:45H"},
        {-1800, utc(12, 0, 0), "Today, \u22120:30H"},
        {3600, utc(12, 0, 0), "Today, +1H"},
        {0, utc(23, 59, 59), "Today"},
        // Near midnight the word changes while the hours stay.
        {3600, utc(22, 59, 59), "Today, +1H"},
        {3600, utc(23, 0, 0), "Tomorrow, +1H"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldClockWidget::offset(QTimeZone(c.zoneSeconds), c.at, here), QString::fromUtf8(c.text)) << c.text;
    ScopedManualClock clock(utc(3, 0, 0));
    // With the other arguments left out, the moment and the local zone are the current ones, so
    // the system zone compared with itself gives no offset on any machine.
    EXPECT_EQ(WorldClockWidget::offset(QTimeZone::systemTimeZone()), QString("Today"));
}

TEST(WorldClockWidget, CityNames) {
    // The name is the part after the last slash, with underscores turned into spaces. An id
    // without a slash is used whole.
    const std::pair<const char*, const char*> cases[] = {
        {"America/New_York", "New York"},
        {"America/Argentina/Buenos_Aires", "Buenos Aires"},
        {"UTC", "UTC"},
        {"Europe/London", "London"},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(WorldClockWidget::cityName(id), QString(name)) << id;
}

TEST(WorldClockWidget, ZoneList) {
    // Turns the parsed zones back into their ids, so order, limit and rejected names show up in
    // one comparison.
    const auto ids = [](const QString& text) {
        QStringList out;
        for (const QTimeZone& z : WorldClockWidget::zones(text)) out << QString::fromUtf8(z.id());
        return out;
    };
    EXPECT_EQ(ids(WorldClockWidget::kDefault), QStringList({"America/New_York", "Europe/London", "Asia/Tokyo"}));
    // Five valid ids go in and the first four come out in their written order; the fifth is
    // dropped.
    EXPECT_EQ(ids("Europe/Paris,Asia/Tokyo,UTC,Europe/London,America/Chicago"),
              QStringList({"Europe/Paris", "Asia/Tokyo", "UTC", "Europe/London"}));
    // The piece after ", " begins with a space and names no zone.
    EXPECT_EQ(ids("Europe/London, Asia/Tokyo"), QStringList({"Europe/London"}));
    EXPECT_EQ(ids(",,Europe/London,"), QStringList({"Europe/London"}));
    // Unknown names are skipped without falling back to the default list, so the result can be
    // empty.
    EXPECT_EQ(ids("Mars/Base,nowhere"), QStringList());
}

TEST(WorldClockWidget, DayAndNightDials) {
    // 13:00 UTC in July: 14:00 in London, 22:00 in Tokyo, 09:00 in New York.
    const QDateTime at = utc(13, 0, 0, QDate(2025, 7, 10));
    // Relies on no list being stored: the indexes below stand for New York, London and Tokyo in
    // the default order.
    WorldClockWidget w;
    w.resize(364, 170);
    w.render(at);
    ASSERT_EQ(w.columns().size(), 3);
    EXPECT_EQ(w.columns()[0].city->text(), QString("New York"));
    EXPECT_EQ(w.columns()[1].dial->face(), QColor(Qt::white));
    EXPECT_EQ(w.columns()[1].dial->ink(), QColor(Qt::black));
    EXPECT_EQ(w.columns()[2].dial->face(), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    EXPECT_EQ(w.columns()[2].dial->ink(), QColor(Qt::white));
    // Day from 06:00 up to 17:59.
    EXPECT_TRUE(WorldClockWidget::isDay(utc(6, 0, 0), QTimeZone::utc()));
    EXPECT_TRUE(WorldClockWidget::isDay(utc(17, 59, 0), QTimeZone::utc()));
    EXPECT_FALSE(WorldClockWidget::isDay(utc(18, 0, 0), QTimeZone::utc()));
    EXPECT_FALSE(WorldClockWidget::isDay(utc(5, 59, 0), QTimeZone::utc()));
}

// Each beat moves the hands; the day or night face and the offsets follow the minute they change
// in and this machine's own zone, also within a minute.
TEST(WorldClockWidget, EveryBeatShowsItsMoment) {
    // Stored before the widget is built, so the columns exist from the start.
    Defaults::shared().set(WorldClockWidget::kKey, "Europe/London,Asia/Kolkata");
    WorldClockWidget w;
    ASSERT_EQ(w.columns().size(), 2);
    // These references are read after every step, so they depend on render updating the columns in
    // place rather than building new ones.
    const WorldClockWidget::Column& london = w.columns()[0];
    const WorldClockWidget::Column& kolkata = w.columns()[1];
    const QDate winter(2025, 1, 15);
    struct Step {
        const char* name;
        const char* here;
        QDateTime at;
        bool londonDay;
        const char* londonOffset;
        const char* kolkataOffset;
    };
    // In January London is on UTC, so its face turns dark at exactly 18:00:00. With the machine in
    // Tokyo, 18:00:01 UTC is already 03:00:01 on the 16th: London is 9 hours behind and Kolkata,
    // at 23:30:01 on the 15th, 3:30 behind, both "Yesterday". The steps lie a second or so apart,
    // so a result kept for the whole minute would show up as wrong, and the last one goes
    // backwards to bring the day face back.
    const Step steps[] = {
        {"before six", "UTC", utc(17, 59, 58, winter), true, "Today", "Today, +5:30H"},
        {"a second later", "UTC", utc(17, 59, 59, winter), true, "Today", "Today, +5:30H"},
        {"six in London", "UTC", utc(18, 0, 0, winter), false, "Today", "Today, +5:30H"},
        {"this machine moved east", "Asia/Tokyo", utc(18, 0, 1, winter), false, "Yesterday, \u22129H",
         "Yesterday, \u22123:30H"},
        {"and back", "UTC", utc(18, 0, 2, winter), false, "Today", "Today, +5:30H"},
        {"back in time", "UTC", utc(17, 59, 59, winter), true, "Today", "Today, +5:30H"},
    };
    for (const Step& s : steps) {
        // Changes this machine's zone for one step. It has to stand before render, which reads the
        // local zone for the offsets.
        ScopedZone zone(s.here);
        w.render(s.at);
        EXPECT_EQ(london.dial->date(), s.at) << s.name;
        EXPECT_EQ(kolkata.dial->date(), s.at) << s.name;
        EXPECT_EQ(london.dial->face(), s.londonDay ? QColor(Qt::white) : QColor::fromRgbF(0.12f, 0.12f, 0.12f))
            << s.name;
        EXPECT_EQ(london.offset->text(), QString::fromUtf8(s.londonOffset)) << s.name;
        EXPECT_EQ(kolkata.offset->text(), QString::fromUtf8(s.kolkataOffset)) << s.name;
    }
    // The store is shared with other tests, which expect the default cities unless they set their
    // own.
    Defaults::shared().remove(WorldClockWidget::kKey);
}

TEST(WorldClockWidget, FollowsTheStoredList) {
    WorldClockWidget w;
    // The widget already exists, so the change must reach it through the store, with no call to
    // render. The unknown id gives no column.
    Defaults::shared().set(WorldClockWidget::kKey, "Asia/Kolkata,Mars/Base");
    ASSERT_EQ(w.columns().size(), 1);
    EXPECT_EQ(w.columns()[0].city->text(), QString("Kolkata"));
    Defaults::shared().set(WorldClockWidget::kKey, "nothing");
    // A list without one valid zone empties the widget; the default cities do not come back.
    EXPECT_TRUE(w.columns().isEmpty());
}

TEST(DigitalClockWidget, TextsOfTheMoment) {
    ScopedManualClock clock(utc(21, 5, 0));
    DigitalClockWidget w;
    w.resize(170, 170);
    w.show();
    // The widget shows local time, so the expected minute and day are converted the same way. In a
    // zone three hours or more ahead of UTC the day is already the 15th.
    const QDateTime local = utc(21, 5, 0).toLocalTime();
    w.render(utc(21, 5, 0));
    // An empty heading would pass this comparison as well, which is why the next line rules it
    // out.
    EXPECT_EQ(w.heading(), w.heading().toUpper());
    EXPECT_FALSE(w.heading().isEmpty());
    EXPECT_FALSE(w.time().isEmpty());
    // Minutes below ten keep their zero: 5 has to appear as "05".
    EXPECT_TRUE(w.time().contains(QString::number(local.time().minute()).rightJustified(2, '0')));
    // No seconds in the time.
    EXPECT_LE(w.time().count(':'), 1);
    EXPECT_TRUE(w.date().contains(QString::number(local.date().day())));
}

// White on black, so lit pixels are the dial's marks.
TEST(AnalogClock, NumeralsAndTicks) {
    const int s = 200;
    // Paints the same moment once with ticks and once with numerals, so differences between the
    // two pictures come from that flag.
    const auto draw = [s](bool numbers) {
        QImage image(s, s, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        // 00:00:00 in UTC: every hand points up, so the marks below the centre are clear of them.
        AnalogClock::paint(p, QRectF(0, 0, s, s), utc(0, 0, 0), QTimeZone::utc(), numbers, Qt::black, Qt::white);
        return image;
    };
    // qGray ignores alpha, so pixels outside the dial, left transparent, count as unlit just like
    // the black face.
    const auto lit = [](const QImage& image, QPointF at) { return qGray(image.pixel(at.toPoint())) > 100; };
    const double r = s / 2.0;
    // Gives the point at an angle clockwise from twelve and a distance from the centre. Image y
    // grows downwards, so the cosine is subtracted: 180 degrees at distance 82 is (100, 182).
    const auto along = [r](double degrees, double distance) {
        const double a = qDegreesToRadians(degrees);
        return QPointF(r + distance * std::sin(a), r - distance * std::cos(a));
    };
    const QImage ticks = draw(false);
    // Six o'clock: a long mark (0.1 S), reaching 0.045 S from its centre at 0.82 R.
    EXPECT_TRUE(lit(ticks, along(180, 0.82 * r + 0.04 * s)));
    // With S = 200 and R = 100 the long mark is 20 pixels, reaching from 72 to 92 below the
    // centre. The two probes at 90 and 74 lie just inside its ends.
    EXPECT_TRUE(lit(ticks, along(180, 0.82 * r - 0.04 * s)));
    // Five o'clock: a short one (0.06 S), lit at its centre only.
    EXPECT_TRUE(lit(ticks, along(150, 0.82 * r)));
    // The short mark is 12 pixels long and ends 6 beyond its centre, so a probe 9 beyond it must
    // be dark. A long mark would reach that far.
    EXPECT_FALSE(lit(ticks, along(150, 0.82 * r + 0.045 * s)));
    // Between the marks, nothing.
    EXPECT_FALSE(lit(ticks, along(165, 0.82 * r)));

    // The six sits 0.76 R below the centre; where a tick would be there is no mark.
    const QImage numerals = draw(true);
    // Counts lit pixels in a box of 17 by 21 around the numeral. A single probe could land in the
    // hole of the six or in a gap between strokes.
    int litNearSix = 0;
    for (int dx = -8; dx <= 8; ++dx)
        for (int dy = -10; dy <= 10; ++dy) litNearSix += lit(numerals, along(180, 0.76 * r) + QPointF(dx, dy));
    EXPECT_GT(litNearSix, 10);
    EXPECT_FALSE(lit(numerals, along(165, 0.82 * r)));
    // The hands run from the centre outwards only: below the centre there is none.
    EXPECT_FALSE(lit(ticks, along(180, 0.3 * r)));
    EXPECT_TRUE(lit(ticks, along(0, 0.3 * r)));
}

// The dial widget keeps its face as a picture between seconds: what it shows must stay what the
// whole drawing gives, also after the time or the colours change.
TEST(AnalogClock, TheWidgetShowsWhatTheDrawingGives) {
    AnalogClock w(false, Qt::white, Qt::black);
    w.resize(120, 120);
    // The reference: a painting made from scratch with nothing kept from earlier moments. It has
    // the size and pixel format of the widget's picture, so the two can be compared exactly.
    const auto drawn = [&](const QDateTime& at, QColor face, QColor ink) {
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        AnalogClock::paint(p, QRectF(QPointF(0, 0), QSizeF(w.size())), at, QTimeZone::utc(), false, face, ink);
        return image;
    };
    const auto shown = [&] {
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Empty flags leave out the window background and the children, so the image holds just
        // what the dial paints itself.
        w.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    struct Step {
        const char* name;
        QDateTime at;
        QColor face, ink;
    };
    // The second step moves the time while the kept face stays valid. The third keeps the time and
    // changes the colours, so a picture renewed only on a change of time would be caught.
    const Step steps[] = {
        {"first", utc(10, 8, 30), Qt::white, Qt::black},
        {"a second later", utc(10, 8, 31), Qt::white, Qt::black},
        {"colours swapped", utc(10, 8, 31), Qt::black, Qt::white},
    };
    for (const Step& s : steps) {
        w.show(s.at, QTimeZone::utc(), s.face, s.ink);
        EXPECT_EQ(shown(), drawn(s.at, s.face, s.ink)) << s.name;
    }
}

// From one second to the next the dial repaints only where its hands were and are: what reaches
// the screen must still be the whole drawing of the new moment.
TEST(AnalogClock, TheScreenShowsTheWholeDrawingAfterEachChange) {
    QWidget window;
    window.resize(170, 170);
    auto* dial = new AnalogClock(true, Qt::black, Qt::white, &window);
    dial->setGeometry(12, 12, 146, 146);
    window.show();
    // Nothing can be read back from the screen until the window is exposed there.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Step {
        const char* name;
        QDateTime at;
        QColor face, ink;
    };
    // The steps cover a move of the second hand, turns of the minute and the hour, a jump of all
    // hands, no change at all, and new colours, which touch the whole dial and not just the strips
    // under the hands.
    const Step steps[] = {
        {"first", utc(10, 8, 29), Qt::black, Qt::white},
        {"a second later", utc(10, 8, 30), Qt::black, Qt::white},
        {"the minute turns", utc(10, 9, 0), Qt::black, Qt::white},
        {"the hour turns", utc(10, 59, 59), Qt::black, Qt::white},
        {"", utc(11, 0, 0), Qt::black, Qt::white},
        {"far back", utc(3, 17, 42), Qt::black, Qt::white},
        {"the same moment", utc(3, 17, 42), Qt::black, Qt::white},
        {"colours swapped", utc(3, 17, 43), Qt::white, Qt::black},
        {"a second later", utc(3, 17, 44), Qt::white, Qt::black},
    };
    for (const Step& s : steps) {
        dial->show(s.at, QTimeZone::utc(), s.face, s.ink);
        // Delivers the queued repaint, then lets the window system events run, so the grab below
        // sees the new moment and not the previous one.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Reads back what partial repaints have left on the screen, while window.grab() below
        // paints the whole window anew. A trace of an old hand appears in the first and not in the
        // second. Both are converted to RGB32 so the comparison is between colours and not
        // formats.
        const QImage screen =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(screen == whole) << s.name << " " << s.at.toString().toStdString();
    }
}

TEST(DigitalClockWidget, TwelveAndTwentyFourHourLocales) {
    // A default-constructed QLocale copies the current default, so this is the one to put back at
    // the end of the test.
    const QLocale before;
    const QDateTime at(QDate(2025, 12, 19), QTime(21, 5, 0)); // local time
    DigitalClockWidget w;
    w.resize(170, 170);
    QLocale::setDefault(QLocale("de_DE"));
    w.render(at);
    EXPECT_EQ(w.time(), QString("21:05"));
    EXPECT_EQ(w.heading(), QString("FREITAG"));
    QLocale::setDefault(QLocale("en_US"));
    // The texts are made during render, so the same moment must be rendered again after the locale
    // has changed.
    w.render(at);
    // The two ends are checked separately, which leaves the kind of space before PM open.
    EXPECT_TRUE(w.time().startsWith("9:05")) << w.time().toStdString();
    EXPECT_TRUE(w.time().endsWith("PM")) << w.time().toStdString();
    EXPECT_EQ(w.heading(), QString("FRIDAY"));
    EXPECT_EQ(w.date(), QString("December 19"));
    QLocale::setDefault(before);
}

// Four cities at the widget's 364 × 170: each label stays inside its column, and one too long for
// it ends in "…" rather than being clipped at both edges.
TEST(WorldClockWidget, LabelsStayInTheirColumnsAndEndInAnEllipsis) {
    // Four zones is the most the widget takes, which leaves each column 364 / 4 = 91 pixels at
    // best. The ids are picked for long labels: seen from a machine on UTC, Chatham reads
    // "Tomorrow, +13:45H".
    Defaults::shared().set(WorldClockWidget::kKey,
                           "America/Argentina/Buenos_Aires,Asia/Kolkata,Pacific/Chatham,Asia/Tokyo");
    WorldClockWidget w;
    w.resize(364, 170);
    w.show();
    w.render(utc(20, 0, 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(w.columns().size(), 4);
    bool someCut = false;
    for (const WorldClockWidget::Column& c : w.columns()) {
        // A label's geometry is in the coordinates of its parent, so it can be compared with the
        // rect of the column that holds the dial and both labels.
        const QWidget* column = c.dial->parentWidget();
        for (const TextLine* l : {c.city, c.offset}) {
            EXPECT_TRUE(column->rect().contains(l->geometry())) << l->text().toStdString();
            const QString shown = l->shownText();
            // shownText is what is painted after cutting and text is the full label, so a
            // difference means that this label was shortened.
            if (shown != l->text()) {
                someCut = true;
                EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
            }
        }
    }
    // Without a shortened label the ellipsis check above would never run and the test would pass
    // without proving it.
    EXPECT_TRUE(someCut) << "the long offsets do not fit a quarter of the row";
    Defaults::shared().remove(WorldClockWidget::kKey);
}
