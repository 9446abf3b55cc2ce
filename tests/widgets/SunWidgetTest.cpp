/*
 * Checks which sun event the widget names next, which one it puts on the second line, and where
 * the sun stands on the arc. evaluate() works out the state for a reading and a moment, and
 * render() shows it for the moment passed in. A new widget evaluates itself by the current clock,
 * after which the shared ClockTimeline beat keeps it up to date, so the tests that depend on that
 * clock replace it.
 */
#include "widgets/SunWidget.h"
#include "platform/base/Clock.h"
#include "widgets/ClockTimeline.h"

#include <QLocale>
#include <QtMath>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A fixed date, so the tests do not depend on the day they run.
const QDate kToday(2026, 3, 11);

QDateTime at(int dayOffset, int hour, int minute = 0, int second = 0) {
    return QDateTime(kToday.addDays(dayOffset), QTime(hour, minute, second)); // local time, as the view judges days
}

SunFeed::Reading twoDays() { return {{at(0, 6, 40), at(1, 6, 38)}, {at(0, 18, 10), at(1, 18, 12)}, at(0, 6, 0)}; }

// Formats with the default locale, so the expected times hold under 12-hour and 24-hour settings
// alike.
QString shortTime(const QDateTime& t) { return QLocale().toString(t.time(), QLocale::ShortFormat); }

SunFeed feed(const SunFeed::Reading& r) {
    SunFeed f;
    f.read = [r] { return r; };
    return f;
}

} // namespace

// The next event is the first one strictly after now, so at 6:40 sharp the heading is already
// SUNSET. By day the other line looks ahead to tomorrow's sunrise, 6:38, while after sunset it
// keeps today's sunset although that has passed.
TEST(SunWidget, NextEventOtherEventAndProgress) {
    const struct {
        const char* name;
        QDateTime now;
        const char* heading;
        QDateTime big;
        const char* otherPrefix;
        QDateTime other;
        bool sun;
    } cases[] = {
        {"by day", at(0, 12, 25), "SUNSET", at(0, 18, 10), "Sunrise: ", at(1, 6, 38), true},
        {"before sunrise", at(0, 3, 0), "SUNRISE", at(0, 6, 40), "Sunset: ", at(0, 18, 10), false},
        {"after sunset", at(0, 21, 0), "SUNRISE", at(1, 6, 38), "Sunset: ", at(0, 18, 10), false},
        {"exactly at sunrise", at(0, 6, 40), "SUNSET", at(0, 18, 10), "Sunrise: ", at(1, 6, 38), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedManualClock clock(c.now);
        SunWidget w(feed(twoDays()));
        w.render(c.now);
        EXPECT_EQ(w.headingText(), c.heading);
        EXPECT_EQ(w.timeText(), shortTime(c.big));
        EXPECT_EQ(w.otherText(), c.otherPrefix + shortTime(c.other));
        EXPECT_EQ(SunArc::sunShown(w.arc()->progress()), c.sun);
    }
    const SunWidget::State noon = SunWidget::evaluate(twoDays(), at(0, 12, 25));
    // Daylight runs from 6:40 to 18:10, 690 minutes. At 12:25 exactly 345 have passed, which is
    // half.
    EXPECT_NEAR(noon.progress, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(SunWidget::evaluate(twoDays(), at(0, 6, 40)).progress, 0);
}

TEST(SunWidget, WithoutTimesOrWithOnlyPastOnes) {
    SunWidget empty(feed({}));
    empty.render(at(0, 12));
    EXPECT_EQ(empty.headingText(), "SUNRISE");
    EXPECT_EQ(empty.timeText(), "--");
    EXPECT_EQ(empty.otherText(), "Sunset: --");
    EXPECT_FALSE(SunArc::sunShown(empty.arc()->progress()));

    // Days old: no next event, the first sunset stands in for today's, no sun.
    SunWidget old(feed(twoDays()));
    // The moment is passed in, five days after the first reading's day, so no manual clock is
    // needed here.
    old.render(at(5, 12));
    EXPECT_EQ(old.headingText(), "SUNRISE");
    EXPECT_EQ(old.timeText(), "--");
    EXPECT_EQ(old.otherText(), "Sunset: " + shortTime(at(0, 18, 10)));
    EXPECT_FALSE(SunArc::sunShown(old.arc()->progress()));
}

// The arc starts and ends on the bottom edge and peaks at a tenth of the height, 4.4 px from the
// top. The sun's x is progress * width and its y is 44 - 39.6 * sin(pi * progress): a quarter of
// the way gives x 34.5 and y about 16.
TEST(SunArc, PathAndSunPlace) {
    const QSizeF size(138, 44);
    const QPainterPath path = SunArc::path(size);
    EXPECT_EQ(path.pointAtPercent(0), QPointF(0, 44));
    EXPECT_EQ(path.pointAtPercent(1), QPointF(138, 44));
    EXPECT_NEAR(path.boundingRect().top(), 0.1 * 44, 0.01);
    const QPointF half = SunArc::sunCentre(0.5, size);
    EXPECT_NEAR(half.x(), 69, 1e-9);
    EXPECT_NEAR(half.y(), 0.1 * 44, 1e-9);
    const QPointF quarter = SunArc::sunCentre(0.25, size);
    EXPECT_NEAR(quarter.x(), 138 / 4.0, 1e-9);
    EXPECT_NEAR(quarter.y(), 44 - 0.9 * 44 * std::sin(M_PI / 4), 1e-9);
    // Both ends are excluded: at exactly 0 or 1 the sun is not drawn, just as outside the range.
    for (const auto& [p, shown] : {std::pair{0.0, false}, std::pair{1.0, false}, std::pair{-0.1, false},
                                   std::pair{1.2, false}, std::pair{0.01, true}})
        EXPECT_EQ(SunArc::sunShown(p), shown) << p;
}

TEST(SunWidget, RedrawsOnANewMinuteOfTheSharedBeat) {
    ScopedManualClock clock(at(0, 18, 9, 30));
    SunWidget w(feed(twoDays()));
    EXPECT_EQ(w.headingText(), "SUNSET");
    // The sunset at 18:10 has passed, but only 45 seconds have gone by since the widget was built,
    // so this beat changes nothing. It must not restart the minute either, or the beat at
    // 18:10:30, a full 60 seconds after the start, would come too early.
    clock.clock.setNow(at(0, 18, 10, 15));
    ClockTimeline::shared().beat();
    EXPECT_EQ(w.headingText(), "SUNSET") << "less than a minute since the last evaluation";
    clock.clock.setNow(at(0, 18, 10, 30));
    ClockTimeline::shared().beat();
    EXPECT_EQ(w.headingText(), "SUNRISE");
}
