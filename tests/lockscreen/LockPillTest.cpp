// The lock pill: the lock, then the bars while music plays or the time, redrawn every 30 seconds
// while shown, inside the island's outline.
#include "lockscreen/LockPill.h"

#include "platform/base/Clock.h"
#include "platform/base/DayFormat.h"
#include "support/ScopedZone.h"
#include "ui/SymbolView.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct Player {
    bool playing = false;
    int outlines = 0;
    std::function<void()> changed;
    LockFeed make() {
        LockFeed f;
        f.read = [this] {
            LockFeed::Reading r;
            r.music.playing = playing;
            return r;
        };
        f.bars = [](QWidget* parent) {
            auto* w = new QWidget(parent);
            // Parented to the widget passed in, which therefore owns it and deletes it at the
            // latest with itself.
            w->setObjectName("bars");
            w->setFixedSize(20, 12);
            return w;
        };
        f.outline = [this](const QRectF& rect, double top, double bottom) {
            ++outlines;
            EXPECT_EQ(top, 6);
            EXPECT_EQ(bottom, 12);
            QPainterPath p;
            p.addRoundedRect(rect, bottom, bottom);
            return p;
        };
        f.subscribe = [this](QObject*, std::function<void()> c) { changed = std::move(c); };
        return f;
    }
};

} // namespace

TEST(LockPill, TheTimeOrTheBarsBesideTheLock) {
    ScopedZone zone("UTC");
    ScopedManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 41, 10), Qt::UTC));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Expected texts come from the same formatter the app has, so the test checks which minute is
    // shown and not how it is written.
    const auto at = [](int h, int m) {
        return DayFormat::shortTime(QDateTime(QDate(2026, 3, 14), QTime(h, m), Qt::UTC));
    };
    Player player;
    LockPill pill(player.make());
    pill.resize(296, 32);
    pill.show();
    ASSERT_NE(pill.findChild<SymbolView*>(), nullptr);
    EXPECT_EQ(pill.findChild<SymbolView*>()->symbol(), "lock.fill");
    EXPECT_EQ(pill.bars(), nullptr);
    EXPECT_EQ(pill.timeText(), at(9, 41));

    // The time is drawn again every 30 seconds while the pill is on screen.
    clock.clock.advance(29);
    // 9:41:39, one second before the first redraw is due.
    EXPECT_EQ(pill.timeText(), at(9, 41));
    clock.clock.advance(30); // 9:42:09, drawn last at 9:41:40
    EXPECT_EQ(pill.timeText(), at(9, 41));
    clock.clock.advance(1);
    // 9:42:10, 60 seconds after the pill was shown: the second redraw is the first to fall in the
    // new minute.
    EXPECT_EQ(pill.timeText(), at(9, 42));

    player.playing = true;
    // Calling an empty std::function throws, so the test stops here if the pill never subscribed.
    ASSERT_TRUE(player.changed);
    player.changed();
    ASSERT_NE(pill.bars(), nullptr);
    EXPECT_TRUE(pill.timeText().isEmpty());
    player.playing = false;
    player.changed();
    EXPECT_EQ(pill.bars(), nullptr);
    EXPECT_FALSE(pill.timeText().isEmpty());

    // Hidden, it stops its clock; its outline is the island's.
    pill.hide();
    const QString shown = pill.timeText();
    // Long enough for four redraws, so a clock still running would have changed the text.
    clock.clock.advance(120);
    EXPECT_EQ(pill.timeText(), shown);
    EXPECT_FALSE(pill.outline().isEmpty());
    EXPECT_GT(player.outlines, 0);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}
