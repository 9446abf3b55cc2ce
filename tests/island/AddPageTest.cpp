// The header's "+" page over the real settings table: its sections, the tab, application and
// switch tiles and what their clicks write, and the application list rule.
#include "tools/AddPage.h"
#include "island/AddPageFeeds.h"
#include "platform/apps/AppIndex.h"
#include "platform/files/Defaults.h"
#include "support/IslandFixture.h"
#include "support/OffMain.h"
#include "support/TestFiles.h"
#include "tools/PinnedApps.h"
#include "ui/IslandButton.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Running = AddPage::Running;

// Keeps the tiles' order, so one comparison of the result checks both which tiles a section holds
// and where each one sits.
QStringList titles(const QList<AddTile*>& tiles) {
    QStringList out;
    for (const AddTile* t : tiles) out << t->face().title;
    return out;
}

class AddPageTest : public IslandTest {
protected:
    // The data folder is set and the entries are written before AppIndex starts, because the
    // entries have to be in place when the index first looks for applications. Started earlier, it
    // could report ready without them.
    AddPageTest() {
        qputenv("XDG_DATA_DIRS", (qEnvironmentVariable("HOME") + "/system").toUtf8());
        // mid(12) drops the twelve characters of "org.example.", so org.example.Editor is named
        // "Editor". "debian-xterm" is itself twelve characters long and would be left with an
        // empty name, hence its own branch.
        for (const char* id : {"org.example.Editor", "org.example.Player", "debian-xterm"})
            writeFile(apps() + id + ".desktop",
                      QByteArray("[Desktop Entry]\nType=Application\nExec=true\nName=") +
                          (QByteArray(id) == "debian-xterm" ? "XTerm" : QByteArray(id).mid(12)) + "\n");
        // An installed application whose entry asks not to be displayed. The test with running
        // applications lists it among them and expects no tile for it.
        writeFile(apps() + "org.example.Helper.desktop",
                  "[Desktop Entry]\nType=Application\nExec=true\nName=Helper\nNoDisplay=true\n");
        AppIndex::shared().start();
        // The index becomes ready while events run. A timeout is only recorded here, because
        // gtest's ASSERT macros cannot be used in a constructor; the test body still runs.
        EXPECT_TRUE(QTest::qWaitFor([] { return AppIndex::shared().ready(); }, 10000));
    }
    // Ends in a slash so that an id and ".desktop" can be appended directly. It is static, so the
    // picker lambda further down can call it without a capture.
    static QString apps() { return qEnvironmentVariable("HOME") + "/system/applications/"; }

    // A page whose running applications are the given ones, with them arrived.
    AddPage& page(QList<RunningApps::App> running = {}) {
        // Starts from the feeds AddPageFeeds makes and replaces only the running applications, so
        // the switches and tabs still come from their usual source while the programs on the test
        // machine cannot add tiles.
        AddPage::Feeds feeds = AddPageFeeds::make();
        // Captured by value, since the page may ask for the list after this function and its
        // parameter are gone.
        feeds.running = [running] { return running; };
        // Destroys the page of an earlier call, so a reference or tile pointer obtained from that
        // one must not be used afterwards.
        m_page.reset(new AddPage(feeds));
        m_page->resize(640, 1200);
        m_page->show();
        // The running applications arrive after construction. Without this wait a test could read
        // the application section before their tiles exist.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_page->runningLoaded(); }, 10000));
        return *m_page;
    }
    // Lets the page rebuild what a click changed.
    static void turn() { ASSERT_TRUE(settleQueued()); }
    // Owned by the derived fixture, so the page is destroyed before the IslandTest base it runs
    // on.
    std::unique_ptr<AddPage> m_page;
};

// Sets just the three fields these tests need; the rest of the record keeps its defaults.
RunningApps::App running(qint64 pid, const QString& bundleID, const QString& name) {
    RunningApps::App a;
    a.pid = pid;
    a.bundleID = bundleID;
    a.name = name;
    return a;
}

} // namespace

// Needs no fixture: the rule is a static function of the pinned ids, the running list and the
// program's own process id.
TEST(AddPageApps, PinnedFirstThenRunningByNameAtMostSeventeen) {
    // App1 to App20. The limit of seventeen keeps App1 to App17, so the pins alone fill the list.
    QStringList twenty;
    for (int i = 1; i <= 20; ++i) twenty << QStringLiteral("pinned.App%1").arg(i);
    // Each row is id, name, process id and whether the application is listed. Process 99 is our
    // own, "helper" is unlisted, "Alone" has no id and b.Second runs twice. "Aaa helper" would
    // sort first if it were not dropped.
    const QList<Running> some{
        {"b.Second", "beta", 11, true},    {"own.App", "Lumbra", 99, true}, {"helper", "Aaa helper", 12, false},
        {std::nullopt, "Alone", 13, true}, {"a.Pinned", "Zed", 14, true},   {"c.First", "Beta", 15, true},
        {"d.Twin1", "Twin", 16, true},     {"d.Twin2", "Twin", 17, true},   {"b.Second", "beta", 18, true},
    };
    struct Case {
        const char* what;
        QStringList pinned;
        QList<Running> running;
        QStringList apps;
    } cases[] = {
        {"twenty pinned leave room for none running", twenty, some, twenty.mid(0, 17)},
        {"pinned and running once, at its pinned place; own, unlisted and unnamed left out; capitals sort "
         "first; equal names keep their order",
         {"x.One", "a.Pinned"},
         some,
         {"x.One", "a.Pinned", "c.First", "d.Twin1", "d.Twin2", "b.Second"}},
        {"a pinned id twice is listed once", {"x.One", "x.One"}, {}, {"x.One"}},
        {"nothing at all", {}, {}, {}},
    };
    // 99 is passed as our own process id. With x.One and a.Pinned pinned, the names left are Beta,
    // Twin, Twin and beta, in that order; the second b.Second adds nothing.
    for (const Case& c : cases) EXPECT_EQ(AddPage::apps(c.pinned, c.running, 99), c.apps) << c.what;
}

TEST_F(AddPageTest, SwitchRowsComeFromTheSettingsTableInOrder) {
    // One table feeds both lists: toggles() picks the rows by the prefix of their key, and the
    // lists below check that the table's order survives.
    const QList<AddPage::Switch> table = AddPageFeeds::switches();
    const QList<AddPage::Switch> cards = AddPage::toggles(table, "lockScreen.card.");
    const QList<AddPage::Switch> widgets = AddPage::toggles(table, "widget.");
    QStringList cardKeys, cardTitles, widgetKeys, widgetTitles;
    for (const auto& r : cards) {
        // Sixteen is the length of "lockScreen.card.", so only the last part of the key is
        // compared. The widget loop cuts the seven characters of "widget." in the same way.
        cardKeys << r.key.mid(16);
        cardTitles << AddPage::tileTitle(r);
    }
    for (const auto& r : widgets) {
        widgetKeys << r.key.mid(7);
        widgetTitles << AddPage::tileTitle(r);
    }
    EXPECT_EQ(cardKeys, (QStringList{"nowPlaying", "timer", "upNext", "reminders", "focus", "weather", "battery",
                                     "devices", "activity", "sun", "stocks", "worldClock"}));
    EXPECT_EQ(cardTitles,
              (QStringList{"Now Playing", "Timer", "Up Next", "Reminders", "Focus", "Weather", "Battery",
                           "Device Batteries", "Activity Rings", "Sunrise & Sunset", "Stocks", "World Clock"}));
    EXPECT_EQ(widgetKeys, (QStringList{"clock", "digitalClock", "worldClock", "calendar", "month", "weather", "sun",
                                       "nowPlaying", "reminders", "notes", "stocks", "batteries", "system",
                                       "screenTime", "activity", "timer", "photo"}));
    // Index 9 is the key "notes", whose tile title is the singular; the title cannot be derived
    // from the key.
    EXPECT_EQ(widgetTitles.at(9), "Note");
    EXPECT_EQ(cards.first().subtitle, "The player with album art and transport controls");
    EXPECT_TRUE(cards.first().on);
    // Index 2 is upNext. One card that is on and one that is off show that the rows carry each
    // switch's own state.
    EXPECT_FALSE(cards.at(2).on);
    for (const auto& r : widgets) EXPECT_EQ(r.color, NamedColor::Teal) << r.key.toStdString();
}

TEST_F(AddPageTest, FourSectionsWithTheirTiles) {
    set("tab.calculator", false);
    AddPage& p = page();
    EXPECT_EQ(p.subtitle(0), "Pinned tools sit in the tab bar; the rest stay in All Tools.");
    EXPECT_EQ(p.subtitle(1), "Beside your tabs. Click one to open it; right-click it there to unpin.");
    EXPECT_EQ(p.subtitle(2), "Cards shown while your computer is locked.");
    EXPECT_EQ(p.subtitle(3), "Widgets on your desktop, under your windows.");
    QStringList tabs;
    // The expected titles are built from the tabs in force, so switching the calculator off above
    // must remove it from both sides. All Tools is skipped because it gets no tile.
    for (Tab t : Tabs::ordered())
        if (t != Tab::AllTools) tabs << Tabs::title(t);
    // Without this check the comparison below would also pass if the setting were ignored, since
    // both lists would then contain the calculator.
    EXPECT_FALSE(tabs.contains(Tabs::title(Tab::Calculator)));
    EXPECT_EQ(titles(p.tiles(0)), tabs);
    // Nothing is pinned or running, which leaves just the tile for choosing another application.
    EXPECT_EQ(titles(p.tiles(1)), QStringList{"Other…"});
    EXPECT_EQ(p.tiles(2).size(), 12);
    EXPECT_EQ(p.tiles(3).size(), 17);
    // isVisibleTo asks whether the button would show along with the page, so the answer does not
    // depend on the window's own state.
    EXPECT_FALSE(p.turnOnButton()->isVisibleTo(&p));
    // Six equal columns, whatever a section holds.
    const QList<AddTile*> desk = p.tiles(3);
    // A section with one tile and a section with seventeen must give their tiles the same width.
    EXPECT_EQ(desk.at(0)->width(), p.tiles(1).first()->width());
    // With six columns, index 6 is the first tile of the second row: same x as index 0, and lower
    // by one tile height plus a gap of 8.
    EXPECT_EQ(desk.at(6)->x(), desk.at(0)->x());
    EXPECT_EQ(desk.at(6)->y(), desk.at(0)->y() + AddTile::kHeight + 8);
    // QRect::right() is x + width - 1, hence the -1 on the parent's width. The tolerance of 1
    // covers the rounding when the width is split into six.
    EXPECT_NEAR(desk.at(5)->geometry().right(), desk.at(0)->parentWidget()->width() - 1, 1);
    const AddTile::Face nowPlaying = p.tiles(2).first()->face();
    EXPECT_EQ(nowPlaying.title, "Now Playing");
    EXPECT_TRUE(nowPlaying.on);
    EXPECT_EQ(p.tiles(2).first()->toolTip(), "The player with album art and transport controls");

    // Saves a picture only if the variable names a folder. The black window colour is set on this
    // page alone, after the checks above.
    const QByteArray dir = qgetenv("LUMBRA_SNAPSHOT_DIR");
    if (!dir.isEmpty()) {
        QPalette pal = p.palette();
        pal.setColor(QPalette::Window, Qt::black);
        p.setPalette(pal);
        p.setAutoFillBackground(true);
        p.grab().save(QString::fromUtf8(dir) + "/add-page-full.png");
    }
}

TEST_F(AddPageTest, TabTilesPinAndUnpinEvenWithFavouritesOff) {
    set("favorites.enabled", false);
    AddPage& p = page();
    // With favourites off, each tab counts as pinned, so the first click below has to be an unpin.
    for (const AddTile* t : p.tiles(0)) EXPECT_TRUE(t->face().on) << t->face().title.toStdString();
    AddTile* mixer = p.tiles(0).at(2);
    ASSERT_EQ(mixer->face().title, Tabs::title(Tab::Mixer));
    EXPECT_EQ(mixer->toolTip(), "Take Sound Mixer off the tab bar");
    mixer->click();
    turn();
    // Unpinning one tab has meaning only with favourites on, so the click switches them on as
    // well.
    EXPECT_TRUE(Defaults::shared().boolValue("favorites.enabled"));
    // The expected value is true for each tile but the mixer: the others must keep their pin when
    // favourites come on. The pointer is used again after the rebuild, so these tiles have to be
    // updated in place.
    for (const AddTile* t : p.tiles(0)) EXPECT_EQ(t->face().on, t != mixer) << t->face().title.toStdString();
    EXPECT_EQ(mixer->toolTip(), "Pin Sound Mixer to the tab bar");
    mixer->click();
    turn();
    EXPECT_TRUE(mixer->face().on);
}

TEST_F(AddPageTest, RunningApplicationsPinFromTheirTiles) {
    set("header.pinnedApps", "org.example.Player,missing.App");
    // Of these five, only XTerm should gain a tile of its own: Helper is not displayed, Player is
    // already pinned, no.Entry has no desktop entry, and the last one carries this test's process
    // id.
    AddPage& p = page({running(50, "debian-xterm", "XTerm"), running(51, "org.example.Helper", "Helper"),
                       running(52, "org.example.Player", "Player"), running(53, "no.Entry", "Aaa"),
                       running(QCoreApplication::applicationPid(), "org.example.Editor", "Editor")});
    EXPECT_EQ(titles(p.tiles(1)), (QStringList{"Player", "XTerm", "Other…"}));
    EXPECT_TRUE(p.tiles(1).at(0)->face().on);
    AddTile* xterm = p.tiles(1).at(1);
    EXPECT_FALSE(xterm->face().on);
    EXPECT_EQ(xterm->toolTip(), "Pin XTerm");
    xterm->click();
    turn();
    // The missing id leaves the setting with the first pin after it went.
    EXPECT_EQ(Defaults::shared().stringOr("header.pinnedApps", {}), "org.example.Player,debian-xterm");
    // The tiles are fetched again after the click instead of reusing the old pointer. The order
    // looks unchanged, but XTerm now stands second as a pin and no longer as a running
    // application.
    EXPECT_EQ(titles(p.tiles(1)), (QStringList{"Player", "XTerm", "Other…"}));
    EXPECT_TRUE(p.tiles(1).at(1)->face().on);
    EXPECT_EQ(p.tiles(1).at(1)->toolTip(), "Unpin XTerm");
    p.tiles(1).at(0)->click();
    turn();
    EXPECT_EQ(Defaults::shared().stringOr("header.pinnedApps", {}), "debian-xterm");
    // Player is unpinned but still running, so it moves behind the remaining pin and does not
    // disappear.
    EXPECT_EQ(titles(p.tiles(1)), (QStringList{"XTerm", "Player", "Other…"}));
}

TEST_F(AddPageTest, OtherPinsAChosenEntryAfterThePinnedOnes) {
    set("header.pinnedApps", "org.example.Player");
    // Answers in place of a file dialog with the path of a desktop entry, from which the pin's id
    // has to be found.
    PinnedApps::shared().setPicker(
        [](const QString&, const QString&) { return apps() + "org.example.Editor.desktop"; });
    AddPage& p = page({running(50, "debian-xterm", "XTerm")});
    p.tiles(1).last()->click();
    turn();
    // Editor is not running, so its tile can come only from the new pin, which goes after Player
    // and before the running XTerm.
    EXPECT_EQ(titles(p.tiles(1)), (QStringList{"Player", "Editor", "XTerm", "Other…"}));
    EXPECT_TRUE(p.tiles(1).at(1)->face().on);
}

TEST_F(AddPageTest, LockScreenCardsDimWhileTheirWidgetsAreOff) {
    set("lockScreen.widgets", false);
    AddPage& p = page();
    EXPECT_EQ(p.subtitle(2), "Lock screen widgets are off.");
    ASSERT_TRUE(p.turnOnButton()->isVisibleTo(&p));
    EXPECT_EQ(p.turnOnButton()->text(), "Turn On Lock Screen Widgets");
    for (const AddTile* t : p.tiles(2)) EXPECT_TRUE(t->dimmed());
    // Dimming is limited to the lock screen section; the desktop widgets have no part in that
    // setting.
    for (const AddTile* t : p.tiles(3)) EXPECT_FALSE(t->dimmed());
    // Dimmed tiles still flip their switch.
    AddTile* timer = p.tiles(2).at(1);
    ASSERT_EQ(timer->face().title, "Timer");
    ASSERT_TRUE(timer->face().on);
    timer->click();
    turn();
    EXPECT_FALSE(Defaults::shared().boolValue("lockScreen.card.timer"));
    EXPECT_FALSE(timer->face().on);
    p.turnOnButton()->click();
    turn();
    EXPECT_TRUE(Defaults::shared().boolValue("lockScreen.widgets"));
    EXPECT_FALSE(p.turnOnButton()->isVisibleTo(&p));
    for (const AddTile* t : p.tiles(2)) EXPECT_FALSE(t->dimmed());
    EXPECT_EQ(p.subtitle(2), "Cards shown while your computer is locked.");
    // A desktop widget tile.
    AddTile* clock = p.tiles(3).first();
    EXPECT_FALSE(clock->face().on);
    clock->click();
    // There is no turn() between the click and these checks: the setting and the tile's face must
    // both change within the click itself.
    EXPECT_TRUE(Defaults::shared().boolValue("widget.clock"));
    EXPECT_TRUE(clock->face().on);
}

// In the open panel's room the page scrolls: at its end the last row of tiles shows whole.
TEST_F(AddPageTest, TheLastRowShowsWholeAtTheEndOfTheScroll) {
    AddPage& p = page();
    p.resize(760, 330);
    // Lets the layout react to the new size; the scroll bar's maximum is read only after that.
    QCoreApplication::processEvents();
    auto* scroll = p.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // If the content fitted the smaller page there would be nothing to scroll, and the check below
    // would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const AddTile* last = p.tiles(3).last();
    // The tile's rectangle in viewport coordinates. contains() needs all of it inside, so a bottom
    // edge cut off by a single pixel fails.
    const QRect inViewport(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport))
        << inViewport.bottom() << " in " << scroll->viewport()->height();
}
