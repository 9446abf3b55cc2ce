// The calendar status item: its text, its drawn date, one item per switch-on with a fresh month,
// and the month popup that a click opens with a reload and closes without one.
#include "calendar/CalendarMenu.h"
#include "calendar/Agenda.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the status item from plain functions up to the live object. Tables and pixel probes first
// run the static helpers for text, icon and position on fixed input; a fixture then drives a
// CalendarMenu with fake items, an Agenda in a temporary folder and a manual clock. Control runs
// through the shared Defaults: a test sets keys, calls sync to make or drop the item or update to
// refresh it, and reads what the fake recorded. Defaults outlive a test, so SetUp removes the
// three keys written here.
const QDateTime kNow(QDate(2025, 3, 14), QTime(9, 0));

TEST(CalendarMenuLabel, Table) {
    using Next = CalendarMenu::Next;
    // Builds an event that starts the given seconds after kNow; a negative value has already
    // started. in(1499) starts 24 min 59 s ahead, which the label rounds up to 25m.
    const auto in = [](double seconds, const QString& title = QStringLiteral("Standup")) {
        return std::optional<Next>(Next{title, kNow.addMSecs(qint64(seconds * 1000))});
    };
    const QString title22 = QStringLiteral("Quarterly review 2025!");
    const QString title23 = QStringLiteral("Quarterly review 2025!!");
    // The two title cases only test the cut if they sit on either side of it: 22 characters stay,
    // 23 become the first 21 plus an ellipsis, again 22.
    ASSERT_EQ(title22.size(), 22);
    // Minutes round up, but the twelve-hour limit is judged on the unrounded time: 43199 s is
    // still shown, as 12h 0m, while 43200 s gives an empty label. From the start on the text is
    // "now". The accent case holds 44 code units, a letter and a combining mark 22 times, and must
    // not be cut, so length is counted in visible characters.
    const struct {
        const char* name;
        std::optional<Next> next;
        bool showTitle;
        QString label;
    } cases[] = {
        {"25 minutes, rounded up", in(1499), true, QString::fromUtf8(" Standup · in 25m")},
        {"two hours, title hidden", in(7500), false, " in 2h 5m"},
        {"thirteen hours", in(46800), true, ""},
        {"no event", std::nullopt, true, ""},
        {"started ten minutes ago", in(-600), false, " now"},
        {"exactly twelve hours", in(43200), false, ""},
        {"a second under twelve hours", in(43199), false, " in 12h 0m"},
        {"thirty seconds", in(30), false, " in 1m"},
        {"starting now", in(0), false, " now"},
        {"an hour exactly", in(3600), false, " in 1h 0m"},
        {"59 minutes", in(3540), false, " in 59m"},
        {"22 characters stay whole", in(60, title22), true, " " + title22 + QString::fromUtf8(" · in 1m")},
        {"23 characters are cut", in(60, title23), true, " " + title23.left(21) + QString::fromUtf8("… · in 1m")},
        {"accents count as one character", in(60, QString(22, QChar(0x00E9)).normalized(QString::NormalizationForm_D)),
         true,
         " " + QString(22, QChar(0x00E9)).normalized(QString::NormalizationForm_D) + QString::fromUtf8(" · in 1m")},
    };
    for (const auto& c : cases) EXPECT_EQ(CalendarMenu::label(c.next, kNow, c.showTitle), c.label) << c.name;
}

TEST(CalendarMenuIcon, DateCutOutOfTheBand) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The locale is fixed because the month's letters come from it; the machine's own language
    // must not change the picture.
    const QImage icon = CalendarMenu::dateIcon(QDate(2025, 3, 14), english, Qt::white);
    ASSERT_EQ(icon.size(), QSize(36, 32));
    if (const QString folder = qEnvironmentVariable("LUMBRA_WIDGET_PNGS"); !folder.isEmpty())
        icon.save(folder + "/calendar-date-icon.png");
    // Takes positions at half the pixel size, so (17.5, 10) reads pixel (35, 20), in the last
    // column of the 36.
    const auto alpha = [&](double x, double y) { return qAlpha(icon.pixel(int(x * 2), int(y * 2))); };
    // The outline's left edge, from the top down; nothing outside it.
    EXPECT_GT(alpha(0.5, 10), 100);
    EXPECT_GT(alpha(17.5, 10), 100);
    EXPECT_EQ(alpha(8, 8), 0) << "between the band and the digits";
    // rgb() drops the alpha, so this compares the ink colour alone, even where the edge is partly
    // transparent.
    EXPECT_EQ(QColor::fromRgba(icon.pixel(1, 20)).rgb(), QColor(Qt::white).rgb());
    // The band is filled at its ends, with the month's letters cut out of its middle.
    EXPECT_GT(alpha(1.5, 2.5), 200);
    EXPECT_GT(alpha(16.5, 2.5), 200);
    // Counts nearly clear pixels in a 20 by 8 block of the band instead of probing fixed points,
    // since the letters' shapes depend on the font.
    int cut = 0;
    for (int y = 2; y < 10; ++y)
        for (int x = 8; x < 28; ++x) cut += qAlpha(icon.pixel(x, y)) < 60;
    EXPECT_GT(cut, 8) << "letters cut out of the band";
    // The day's digits below it.
    int inked = 0;
    for (int y = 14; y < 30; ++y)
        for (int x = 6; x < 30; ++x) inked += qAlpha(icon.pixel(x, y)) > 128;
    EXPECT_GT(inked, 20);
    // Another month cuts other letters; another day draws other digits.
    EXPECT_NE(CalendarMenu::dateIcon(QDate(2025, 7, 14), english, Qt::white), icon);
    // Only the day differs here, and only the month in the line above, so an icon that ignored
    // either one would fail.
    EXPECT_NE(CalendarMenu::dateIcon(QDate(2025, 3, 18), english, Qt::white), icon);
    // Squaring adds four rows to the 32, two of them on top: row 20 of the icon becomes row 22.
    const QImage tray = CalendarMenu::square(icon);
    EXPECT_EQ(tray.size(), QSize(36, 36));
    EXPECT_EQ(tray.pixel(1, 22), icon.pixel(1, 20));
}

TEST(CalendarMenuPopup, Placement) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(364, 382);
    // With an icon, x is its middle less half the popup's width: 1000 + 12 - 182 = 830. At 1890
    // that gives 1720, which would end at 2084, so x is pulled back to 1556. The pointer at (5, 5)
    // must be ignored in these cases; it counts only when the icon's rectangle is null.
    const struct {
        const char* name;
        QRect icon;
        QPoint pointer;
        QPoint at;
    } cases[] = {
        {"centred below the icon", QRect(1000, 0, 24, 24), QPoint(5, 5), QPoint(1012 - 182, 24)},
        {"kept on the screen at the right", QRect(1890, 0, 24, 24), QPoint(5, 5), QPoint(1920 - 364, 24)},
        {"above an icon at the bottom", QRect(1000, 1056, 24, 24), QPoint(5, 5), QPoint(1012 - 182, 1056 - 382)},
        {"at the pointer without a place", QRect(), QPoint(700, 300), QPoint(700, 300)},
        {"the pointer near a corner", QRect(), QPoint(1900, 1070), QPoint(1920 - 364, 1080 - 382)},
    };
    for (const auto& c : cases) EXPECT_EQ(CalendarMenu::popupPosition(c.icon, c.pointer, size, screen), c.at) << c.name;
}

// Keeps what the menu hands over so that a test can read it back, and counts itself in and out of
// a counter that has to outlive it.
class FakeItem : public CalendarMenu::Item {
public:
    explicit FakeItem(int& alive) : m_alive(alive) { ++m_alive; }
    ~FakeItem() override { --m_alive; }
    void setImage(const QImage& i) override { image = i; }
    void setTitle(const QString& t) override { title = t; }
    // The bottom edge at 24 is what the click test expects as the popup's top.
    QRect geometry() const override { return QRect(400, 0, 24, 24); }
    void setClick(std::function<void()> c) override { click = std::move(c); }
    QImage image;
    QString title;
    std::function<void()> click;

private:
    int& m_alive;
};

// Member order matters: the agenda is destroyed before the folder it was given, and the manual
// clock is in place before SetUp starts the agenda.
struct CalendarMenuItem : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<Agenda> agenda;
    ScopedManualClock clock{kNow};
    int alive = 0;
    int made = 0;
    // Not owned. The menu destroys the item when it is switched off, so this must not be read
    // after that until a new item is made.
    FakeItem* last = nullptr;

    void SetUp() override {
        registerSettingDefaults();
        // Without these keys the registered defaults apply; the tests rely on the item being off
        // and the title being shown.
        for (const char* key : {"calendar.menuBar", "calendar.menuBarTitle", "calendar.dateInIcon"})
            Defaults::shared().remove(key);
        agenda = std::make_unique<Agenda>(dir.path());
        agenda->start();
        // The first read finishes later, in the event loop. Waiting for it keeps it from falling
        // into the middle of a test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return agenda->reads() > 0; }, 5000));
    }
    // Both factories are set before the first sync, which is what calls them; the returned menu
    // has no item yet.
    std::unique_ptr<CalendarMenu> menu() {
        auto m = std::make_unique<CalendarMenu>(*agenda, Defaults::shared());
        m->setMakeItem([this]() -> std::unique_ptr<CalendarMenu::Item> {
            ++made;
            auto item = std::make_unique<FakeItem>(alive);
            last = item.get();
            return item;
        });
        m->setMakeContent([](QWidget* parent) { return new QLabel("month", parent); });
        return m;
    }
};

TEST_F(CalendarMenuItem, OneItemWhileOnEachWithAFreshMonth) {
    auto m = menu();
    m->sync();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(m->content(), nullptr);

    Defaults::shared().set("calendar.menuBar", true);
    m->sync();
    // A repeated sync with the switch still on must keep the item, hence one made, not two.
    m->sync();
    ASSERT_EQ(made, 1);
    ASSERT_EQ(alive, 1);
    // A QPointer turns null when its widget is destroyed, which is how the last check knows that
    // the old month is gone.
    QPointer<QWidget> first = m->content();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), m->popup());
    EXPECT_EQ(first->size(), QSize(364, 382));
    EXPECT_FALSE(last->image.isNull());

    Defaults::shared().set("calendar.menuBar", false);
    m->sync();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(m->item(), nullptr);
    m->update(); // nothing to update

    Defaults::shared().set("calendar.menuBar", true);
    m->sync();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(m->content());
    EXPECT_FALSE(first) << "the old month went with the old item";
}

TEST_F(CalendarMenuItem, TextAndImageFollowTheNextEventAndTheSwitches) {
    Defaults::shared().set("calendar.menuBar", true);
    // Standup runs from 9:25 to 9:40, the untitled event from 12:00 to 13:00.
    agenda->setEvents({{"s", "Standup", kNow.addSecs(25 * 60), kNow.addSecs(40 * 60)},
                       {"u", "", kNow.addSecs(3 * 3600), kNow.addSecs(4 * 3600)}});
    auto m = menu();
    m->sync();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->title, QString::fromUtf8(" Standup · in 25m"));
    const QImage symbol = last->image;

    Defaults::shared().set("calendar.menuBarTitle", false);
    Defaults::shared().set("calendar.dateInIcon", true);
    // These two switches need only an update; the item stays the same one.
    m->update();
    EXPECT_EQ(last->title, " in 25m");
    EXPECT_EQ(last->image, CalendarMenu::square(CalendarMenu::dateIcon()));
    EXPECT_EQ(last->image.size(), QSize(36, 36));

    // Standup over; the next one has no title.
    Defaults::shared().set("calendar.menuBarTitle", true);
    // At 9:41 Standup has ended, and 12:00 is 2 h 19 min away. An empty title is replaced by
    // "Event".
    clock.clock.setNow(kNow.addSecs(41 * 60));
    m->update();
    EXPECT_EQ(last->title, QString::fromUtf8(" Event · in 2h 19m"));
}

TEST_F(CalendarMenuItem, AClickOpensTheMonthWithAReloadAndClosesItWithout) {
    Defaults::shared().set("calendar.menuBar", true);
    auto m = menu();
    m->sync();
    ASSERT_TRUE(last && last->click);
    // Attached after sync, so that only changes caused by the clicks are counted.
    QSignalSpy reloads(agenda.get(), &Agenda::changed);

    last->click();
    EXPECT_EQ(reloads.size(), 1);
    ASSERT_TRUE(m->popup()->isVisible());
    EXPECT_TRUE(m->popup()->windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(m->popup()->size(), QSize(364, 382));
    // Below the icon, centred on it.
    EXPECT_EQ(m->popup()->pos().y(), 24);

    last->click();
    EXPECT_FALSE(m->popup()->isVisible());
    EXPECT_EQ(reloads.size(), 1) << "closing does not reload";

    last->click();
    EXPECT_TRUE(m->popup()->isVisible());
    EXPECT_EQ(reloads.size(), 2);

    // Switching the item off closes its month.
    Defaults::shared().set("calendar.menuBar", false);
    // The popup outlives the item: it can still be asked for here, and is hidden.
    m->sync();
    EXPECT_FALSE(m->popup()->isVisible());
}

} // namespace
