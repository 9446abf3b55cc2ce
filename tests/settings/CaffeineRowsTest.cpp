// The keep-awake rows of the Caffeine pane, against the model on KeepAwake's stand-in and a virtual
// clock.
#include "settings/CaffeineRows.h"

#include "app/KeepAwakeRows.h"

#include "monitors/Caffeine.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/KeepAwake.h"
#include "settings/SettingsData.h"
#include "ui/IslandButton.h"
#include "ui/TextBlock.h"

#include <QDBusConnection>
#include <QLocale>
#include <QTimeEdit>
#include <QTimeZone>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A local time in March 2025, so the cases below need only a day, an hour and a minute.
QDateTime local(int day, int hour, int minute) { return QDateTime(QDate(2025, 3, day), QTime(hour, minute)); }

TEST(CaffeineRows, UntilATime) {
    const QDateTime now = local(14, 19, 30);
    const QDateTime six = CaffeineDurationRows::sixToday(now);
    EXPECT_EQ(six, local(14, 18, 0)) << "today's 18:00 even once it has passed";
    // Only the time of day counts, and the result is its next occurrence strictly after now: 18:00
    // seen at 19:30 on the 14th becomes the 15th, while 23:00 seen at 22:00 stays on the 14th.
    EXPECT_EQ(CaffeineDurationRows::untilEnd(six, now), local(15, 18, 0));
    EXPECT_EQ(CaffeineDurationRows::untilEnd(local(14, 23, 0), local(14, 22, 0)), local(14, 23, 0));
    EXPECT_EQ(CaffeineDurationRows::untilEnd(local(14, 22, 0), local(14, 22, 0)), local(15, 22, 0))
        << "now itself is not ahead";
}

// The members are declared in the order they depend on each other. Destruction runs backwards, so
// the source goes before the model it refers to, and the model before its KeepAwake and the clock.
struct Rows : ::testing::Test {
    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<KeepAwake> keepAwake = KeepAwake::standIn();
    std::unique_ptr<Caffeine> caffeine;
    std::unique_ptr<CaffeineRowsSource> source;

    void SetUp() override {
        registerSettingDefaults();
        // The clock is set before the model is built, so everything in the test counts from 19:30
        // on the 14th.
        clock = std::make_unique<ScopedManualClock>(local(14, 19, 30));
        caffeine = std::make_unique<Caffeine>(Defaults::shared(), *keepAwake);
        source = std::make_unique<CaffeineRowsSource>(*caffeine);
    }
    // Formats the time by the running locale, so the expected status text does not assume a 12 or
    // 24 hour clock.
    static QString shortTime(const QDateTime& t) {
        return QLocale().toString(t.toLocalTime().time(), QLocale::ShortFormat);
    }
};

TEST_F(Rows, StatusFollowsTheButtons) {
    CaffeineStatusRow status(*source);
    CaffeineDurationRows rows(*source);
    const QList<IslandButton*> buttons = rows.buttons();
    // Buttons 0 to 4 are the fixed durations, 5 is the chosen time of day, and the last switches
    // between Activate and Stop. The tests reach them by these positions.
    ASSERT_EQ(buttons.size(), 7);
    EXPECT_EQ(status.value()->text(), "Inactive");
    EXPECT_EQ(buttons.last()->text(), "Activate");

    buttons[0]->click(); // 15 minutes
    EXPECT_TRUE(caffeine->active());
    EXPECT_EQ(caffeine->until(), local(14, 19, 45));
    EXPECT_EQ(status.value()->text(), "Until " + shortTime(local(14, 19, 45)));
    EXPECT_FALSE(Defaults::shared().boolValue("caffeine.on")) << "a timed start leaves the switch alone";
    EXPECT_EQ(buttons.last()->text(), "Stop");

    buttons[5]->click(); // until today's 18:00, passed: tomorrow's
    // The timed keep-awake still runs here, so the click replaces its end of 19:45 instead of
    // stopping it.
    EXPECT_EQ(caffeine->until(), local(15, 18, 0));

    buttons.last()->click(); // Stop ends the timed keep-awake
    EXPECT_FALSE(caffeine->active());
    EXPECT_EQ(status.value()->text(), "Inactive");
    buttons.last()->click(); // Activate: no end, and the switch turns on
    EXPECT_TRUE(caffeine->active());
    EXPECT_FALSE(caffeine->until());
    EXPECT_TRUE(Defaults::shared().boolValue("caffeine.on"));
    EXPECT_EQ(status.value()->text(), "Active");

    buttons[1]->click(); // 30 minutes while active: only the end changes
    EXPECT_EQ(caffeine->until(), local(14, 20, 0));
    // 1800 seconds take the clock from 19:30 to the end at 20:00. Moving the clock alone tells the
    // model nothing, so tick() is called to make it compare.
    clock->clock.advance(1800);
    caffeine->tick();
    EXPECT_EQ(status.value()->text(), "Inactive") << "the model ends it and the row follows";
}

// Where nothing can hold the display awake the rows say so and offer no start; a keep-awake that
// runs can still be stopped. On an inhibitor the same rows are live.
TEST(CaffeineRowsUnavailable, SaySoAndOfferNoStart) {
    registerSettingDefaults();
    // Two connections that were never opened leave KeepAwake nothing to ask, which makes it
    // unavailable.
    KeepAwake nothing(KeepAwake::Buses{QDBusConnection(QString()), QDBusConnection(QString())});
    ASSERT_FALSE(nothing.available());
    Caffeine caffeine(Defaults::shared(), nothing);
    CaffeineRowsSource source(caffeine);
    // isVisible() is true only when every parent is shown too, so the rows are placed on a real
    // page and the page is shown.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* status = new CaffeineStatusRow(source, &page);
    auto* rows = new CaffeineDurationRows(source, &page);
    column->addWidget(status);
    column->addWidget(rows);
    page.resize(600, page.sizeHint().height());
    page.show();
    EXPECT_EQ(status->value()->text(), "Unavailable");
    EXPECT_TRUE(status->value()->isVisible());
    EXPECT_FALSE(rows->timePicker()->isEnabled());
    for (IslandButton* b : rows->buttons()) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(b->isVisible());
    }
    // A click made from code must start nothing either, not only one made with the mouse.
    rows->buttons().first()->click();
    EXPECT_FALSE(caffeine.active());

    // The stand-in holds anything: the same rows on it are all live.
    const auto holds = KeepAwake::standIn();
    Caffeine live(Defaults::shared(), *holds);
    CaffeineRowsSource liveSource(live);
    CaffeineStatusRow liveStatus(liveSource);
    CaffeineDurationRows liveRows(liveSource);
    EXPECT_EQ(liveStatus.value()->text(), "Inactive");
    for (IslandButton* b : liveRows.buttons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(Rows, ThePickerMovesTheTimeOfDay) {
    // At 22:00 a picker time of 23:00 is still ahead, so the end stays on the 14th. The earlier
    // 19:30 test covers the case that moves to the next day.
    clock->clock.setNow(local(14, 22, 0));
    CaffeineDurationRows rows(*source);
    rows.timePicker()->setTime(QTime(23, 0));
    EXPECT_EQ(rows.until(), local(14, 23, 0));
    rows.buttons()[5]->click();
    EXPECT_EQ(caffeine->until(), local(14, 23, 0));
}

TEST_F(Rows, TheDurationsAreTheModelsList) {
    CaffeineDurationRows rows(*source);
    QStringList titles;
    for (const Caffeine::Duration& d : Caffeine::durations()) titles << d.title;
    EXPECT_EQ(titles, (QStringList{"15 minutes", "30 minutes", "1 hour", "2 hours", "4 hours"}));
    // Walks the five duration buttons in the order of the model's list. Each click replaces the
    // end before it, and since the manual clock stands still each end is counted from the same
    // moment: 15 minutes is 900 seconds.
    for (int i = 0; i < 5; ++i) {
        rows.buttons()[i]->click();
        EXPECT_EQ(caffeine->until(), now().addSecs(Caffeine::durations()[i].minutes * 60)) << i;
    }
}

} // namespace
