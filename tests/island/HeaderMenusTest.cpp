// Header buttons' long press and hover-label rule, the More Actions menu and the keep-awake menu.
#include "island/CaffeineButton.h"
#include "island/HeaderButton.h"
#include "island/MoreActions.h"
#include "platform/files/Defaults.h"
#include "support/IslandFixture.h"
#include "timer/Countdown.h"
#include "ui/HoverCard.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Flattens entries to strings so that one list comparison checks kind, title and order together.
// Brackets keep a section apart from an action with the same title.
QStringList titles(const QList<HeaderMenuEntry>& entries) {
    QStringList out;
    for (const HeaderMenuEntry& e : entries) {
        switch (e.kind) {
        case HeaderMenuEntry::Kind::Divider: out << "—"; break;
        case HeaderMenuEntry::Kind::Section: out << "[" + e.title + "]"; break;
        case HeaderMenuEntry::Kind::Action: out << e.title; break;
        }
    }
    return out;
}

// Countdown is shared by the whole process, so a stopwatch or focus mode left on would reach the
// next test. The stopwatch is toggled only while it has a start, because toggling a stopped one
// would start it.
struct HeaderMenusTest : IslandTest {
    ~HeaderMenusTest() override {
        if (Countdown::shared().stopwatchStart()) Countdown::shared().toggleStopwatch();
        Countdown::shared().setMode(Countdown::Mode::Timer);
    }
};

} // namespace

TEST_F(HeaderMenusTest, MoreActionsContents) {
    using P = PillButton;
    struct Case {
        const char* name;
        QList<PillButton> overflow;
        QStringList off; // extra switches turned off
        // Brings the countdown and stopwatch into the state the row needs; left empty when the row
        // needs none.
        std::function<void()> state;
        QStringList expected;
    };
    const QStringList extras{"btn.pomodoro", "btn.stopwatch",   "btn.screenshot",
                             "btn.record",   "btn.colorPicker", "btn.micMute"};
    // In the overflow row two dividers follow each other: one closes the overflow block, the other
    // precedes Settings, and with the extras off nothing stands between them.
    const Case cases[] = {
        {"all in the row, no extras", {}, extras, {}, {"—", "Settings…"}},
        {"registered extras",
         {},
         {},
         {},
         {"Start Pomodoro", "Start Stopwatch", "Screenshot to Shelf", "Record Screen", "Pick a Color",
          "Mute Microphone", "—", "Settings…"}},
        {"overflow first, by their titles",
         {P::Caffeine, P::Camera},
         extras,
         {},
         {"Turn On Caffeine", "Arm Camera Guard", "—", "—", "Settings…"}},
        {"a running stopwatch and a focus phase",
         {},
         {"btn.screenshot", "btn.record", "btn.colorPicker", "btn.micMute"},
         [] {
             Countdown::shared().setMode(Countdown::Mode::Focus);
             Countdown::shared().begin(1500);
             Countdown::shared().toggleStopwatch();
         },
         {"Open Focus Session", "Stop Stopwatch", "—", "Settings…"}},
        {"a plain countdown still offers a pomodoro",
         {},
         {"btn.stopwatch", "btn.screenshot", "btn.record", "btn.colorPicker", "btn.micMute"},
         [] { Countdown::shared().begin(60); },
         {"Start Pomodoro", "—", "Settings…"}},
    };
    for (const Case& c : cases) {
        reset();
        // Every extra switch is written for each row, on or off, so one row's off list cannot
        // carry over into the next.
        for (const QString& k : extras) set(k, !c.off.contains(k));
        if (c.state) c.state();
        EXPECT_EQ(titles(MoreActions::entries(c.overflow)), c.expected) << c.name;
        // The fixture's destructor runs once after the whole table, so each row has to undo its
        // own stopwatch and mode here.
        if (Countdown::shared().stopwatchStart()) Countdown::shared().toggleStopwatch();
        Countdown::shared().setMode(Countdown::Mode::Timer);
    }
}

TEST_F(HeaderMenusTest, StartPomodoroReplacesAPlainCountdown) {
    set("pomodoro.focus", 25);
    Countdown::shared().begin(60);
    // Runs the action straight from the entry list, without a QMenu. If no entry had this title
    // nothing would run, and the mode check below would fail.
    for (const HeaderMenuEntry& e : MoreActions::entries({}))
        if (e.title == "Start Pomodoro") e.action();
    EXPECT_EQ(Countdown::shared().mode(), Countdown::Mode::Focus);
    // 25 minutes × 60 = 1500 s, so the 60 s of the plain countdown are gone.
    EXPECT_DOUBLE_EQ(Countdown::shared().total(), 1500);
}

TEST_F(HeaderMenusTest, KeepAwakeMenu) {
    EXPECT_EQ(titles(CaffeineButton::menuEntries()), (QStringList{"[Keep Awake For]", "15 minutes", "30 minutes",
                                                                  "1 hour", "2 hours", "4 hours", "Until Stopped"}));
}

TEST_F(HeaderMenusTest, LabelRules) {
    using L = HeaderButton::Label;
    struct Case {
        L rule;
        const char* mode;
        bool shown;
    } cases[] = {
        {L::Labeled, "Some Buttons", true},
        {L::Labeled, "All Buttons", true},
        {L::Labeled, "None", false},
        {L::Labeled, "whatever", true},
        {L::AllButtonsOnly, "Some Buttons", false},
        {L::AllButtonsOnly, "All Buttons", true},
        {L::AllButtonsOnly, "None", false},
        {L::Never, "All Buttons", false},
    };
    // An unknown mode such as "whatever" does not hide a Labeled button's label; "None" does.
    for (const Case& c : cases) EXPECT_EQ(HeaderButton::labelShown(c.rule, c.mode), c.shown) << c.mode;

    set("header.hoverLabels", "All Buttons");
    CaffeineButton caffeine;
    // The same button is read before and after the setting changes, so its label has to follow the
    // setting without being rebuilt. It behaves by the AllButtonsOnly rule: on for "All Buttons",
    // off for "Some Buttons".
    EXPECT_TRUE(caffeine.label()->enabled());
    set("header.hoverLabels", "Some Buttons");
    EXPECT_FALSE(caffeine.label()->enabled());
}

TEST_F(HeaderMenusTest, LongPressRunsOnceAndSwallowsTheClick) {
    int clicks = 0, holds = 0;
    QWidget window;
    // The first callback is the long press, the second the click.
    auto* b = new HeaderButton(
        "keyboard", false, Qt::white, "Clean Keyboard", [&] { ++holds; }, true, [&] { ++clicks; }, &window);
    b->resize(30, 28);
    window.show();

    // A short click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(15, 14));
    // The test clock is moved by hand, so no real time passes; 0.3 s stays under the 0.5 s of a
    // long press.
    time.clock.advance(0.3);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(15, 14));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(holds, 0);

    // Held for 0.5 s: the long press, and no click on release.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(15, 14));
    time.clock.advance(0.5);
    // The hold has to fire while the button is still down, so it is checked before the release.
    EXPECT_EQ(holds, 1);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(15, 14));
    EXPECT_EQ(clicks, 1);

    // Moving more than 10 px cancels the long press.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(2, 2));
    // From (2, 2) to (14, 9) is 12 px across and 7 down, about 13.9 px in all. The end point is
    // still inside the 30 × 28 button, so the release counts as an ordinary click and clicks goes
    // to 2.
    QTest::mouseMove(b, QPoint(14, 9));
    time.clock.advance(1);
    EXPECT_EQ(holds, 1);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(14, 9));
    EXPECT_EQ(clicks, 2);
}

TEST_F(HeaderMenusTest, MenuCarriesTitlesSymbolsAndDividers) {
    QWidget host;
    QMenu* menu = HeaderMenu::build(MoreActions::entries({PillButton::Camera}), &host);
    QStringList seen;
    for (QAction* a : menu->actions()) seen << (a->isSeparator() ? "—" : a->text());
    EXPECT_EQ(seen.first(), "Arm Camera Guard");
    EXPECT_EQ(seen.at(1), "—");
    EXPECT_EQ(seen.last(), "Settings…");
    EXPECT_FALSE(menu->actions().first()->icon().isNull());
    // With this variable set, the menu is also saved as a picture for viewing; without it nothing
    // is written.
    const QByteArray dir = qgetenv("LUMBRA_SNAPSHOT_DIR");
    if (!dir.isEmpty()) {
        // The menu was never shown, so it needs its proper size before it is grabbed.
        menu->adjustSize();
        menu->grab().save(QString::fromUtf8(dir) + "/more-actions.png");
    }
}
