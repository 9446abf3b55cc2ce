/*
 * Checks how the stored card list becomes the home grid: the "home.cards" text is split into ids,
 * each id becomes a widget through the registered card table, and the grid places the widgets by
 * their number and the "home.columns" setting. The fixture registers the defaults and the card
 * table before each of its cases, because the tab depends on both, and puts the shared store back
 * afterwards. Cases that change the store read the grid's cells straight after, so the tab has to
 * rebuild without waiting for the event loop. The cases outside the fixture call static helpers
 * and need no such setup.
 */
#include "home/HomeTab.h"
#include "app/HomeCards.h"
#include "core/HomeCardCatalog.h"
#include "core/NotchModel.h"
#include "home/ClockCards.h"
#include "home/HomeCard.h"
#include "island/SystemCard.h"
#include "media/NowPlayingCard.h"
#include "monitors/BatteryCard.h"
#include "monitors/NetworkCard.h"
#include "monitors/WeatherCard.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "ui/HomeGrid.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real card table, with the shared store put back after each case.
struct HomeTabTest : ::testing::Test {
    // Read at construction, ahead of SetUp(), so what is restored is the store as it was before
    // the defaults were registered.
    QVariantMap stored = Defaults::shared().snapshot();
    // Runs again for each case in the process, so both registrations have to bear being repeated.
    void SetUp() override {
        registerSettingDefaults();
        registerHomeCards();
    }
    void TearDown() override { Defaults::shared().restore(stored); }

    // Names the cells by their meta-object, which gives the most derived class that has Q_OBJECT.
    // A card class without that macro would appear here under its base class's name.
    static QStringList kinds(const HomeTab& tab) {
        QStringList out;
        for (QWidget* cell : tab.grid()->cells()) out << QString::fromLatin1(cell->metaObject()->className());
        return out;
    }
};

} // namespace

// Empty pieces are dropped but spaces stay, so "clock, weather" yields " weather" with its space,
// an id that matches no card. Repeated ids are kept, since each stands for a card of its own.
TEST(HomeCardParse, SplitsAtCommasWithoutTrimming) {
    const struct {
        const char* text;
        QStringList ids;
    } cases[] = {
        {"audio,weather,battery,system,network", {"audio", "weather", "battery", "system", "network"}},
        {"audio,,weather,", {"audio", "weather"}},
        {"clock, weather", {"clock", " weather"}},
        {"", {}},
        {",,", {}},
        {"clock,clock", {"clock", "clock"}},
    };
    for (const auto& c : cases) EXPECT_EQ(HomeCard::parse(QString::fromUtf8(c.text)), c.ids) << c.text;
}

TEST_F(HomeTabTest, EveryCatalogueIdHasItsViewOrTheFallback) {
    const QHash<QString, QString> built = {
        {"audio", "NowPlayingCard"},
        {"weather", "WeatherCard"},
        {"battery", "BatteryCard"},
        {"system", "SystemCard"},
        {"network", "NetworkCard"},
        {"clock", "ClockCard"},
        {"worldClock", "WorldClockCard"},
        {"stocks", "StocksCard"},
        // quick actions, colours, timer, focus sounds, usage, sound, spaces, updates, devices
        {"quickActions", "QuickActionsCard"},
        {"colors", "ColorsCard"},
        {"timer", "TimerCard"},
        {"focusSounds", "FocusSoundsCard"},
        {"aiUsage", "AIUsageCard"},
        {"agents", "AIUsageCard"},
        {"sound", "SoundCard"},
        {"spaces", "SpacesCard"},
        {"updates", "UpdatesCard"},
        {"devices", "DevicesCard"},
        {"bluetooth", "DevicesCard"},
        {"deviceBatteries", "DevicesCard"},
        {"home", "HomeControlsCard"},
        {"shortcuts", "ShortcutsCard"},
        {"menuBar", "MenuBarCard"},
        {"unread", "UnreadCard"},
        {"activity", "ActivityCard"},
        {"screenTime", "ScreenTimeCard"},
        {"brightness", "BrightnessCard"},
        {"camera", "CameraCard"},
        // agenda, tasks, notes, clipboard, shelf and saved items
        {"upNext", "UpNextCard"},
        {"calendar", "AgendaCard"},
        {"reminders", "RemindersCard"},
        {"tasks", "TasksCard"},
        {"note", "NoteCard"},
        {"clipboard", "ClipboardCard"},
        {"shelf", "ShelfCard"},
        {"calculator", "CalculatorCard"},
        {"emoji", "EmojiCard"},
        {"links", "LinksCard"},
        {"apps", "AppsCard"},
        // focus
        {"focus", "FocusCard"},
    };
    // Fails as soon as the catalogue grows or shrinks, as a reminder to bring the table above into
    // line. An id without a row there is expected to be a FallbackCard that carries the entry's
    // title and icon and offers no action.
    ASSERT_EQ(homeCardCatalog().size(), 40);
    for (const HomeCardEntry& e : homeCardCatalog()) {
        // Declared before the card so that it is destroyed after it. The card then leaves its
        // parent when the unique_ptr deletes it; in the other order the parent would delete the
        // card first and the pointer would delete it again.
        QWidget parent;
        std::unique_ptr<QWidget> card(HomeCard::make(e.id, &parent));
        const QString kind = QString::fromLatin1(card->metaObject()->className());
        EXPECT_EQ(kind, built.value(e.id, "FallbackCard")) << qPrintable(e.id);
        if (auto* fallback = qobject_cast<FallbackCard*>(card.get())) {
            EXPECT_EQ(fallback->title(), e.title);
            EXPECT_EQ(fallback->icon(), e.icon);
            EXPECT_FALSE(fallback->hasAction());
        }
    }
    // Several ids can share one view, which is why "agents" expects an AIUsageCard above and two
    // more ids a DevicesCard. An id without an alias maps to itself.
    EXPECT_EQ(HomeCard::viewID("agents"), "aiUsage");
    EXPECT_EQ(HomeCard::viewID("bluetooth"), "devices");
    EXPECT_EQ(HomeCard::viewID("deviceBatteries"), "devices");
    EXPECT_EQ(HomeCard::viewID("audio"), "audio");
}

// Ids are matched exactly: a misspelling, a leading space or a capital letter is enough to miss.
// The raw text as title lets the user see which entry of the list is wrong.
TEST_F(HomeTabTest, UnknownIdShowsItsRawTextUnderASquare) {
    for (const char* id : {"wether", " weather", "Audio"}) {
        QWidget parent;
        // No unique_ptr is needed here, as the parent on the stack deletes the card at the end of
        // each round.
        auto* card = qobject_cast<FallbackCard*>(HomeCard::make(QString::fromLatin1(id), &parent));
        ASSERT_TRUE(card) << id;
        EXPECT_EQ(card->title(), QString::fromLatin1(id));
        EXPECT_EQ(card->icon(), "square");
    }
}

TEST_F(HomeTabTest, DefaultGridFillsThePanelThatNotchModelSizes) {
    NotchModel model;
    model.setScreen(QRectF(0, 0, 1512, 982));
    model.open(Tab::Home);
    // The panel keeps 64 px of its width and 108 px of its height for its frame and header.
    const QSizeF panel = model.expandedSize();
    EXPECT_EQ(panel, QSizeF(872, 426));
    HomeTab tab;
    // 872 - 64 = 808 and 426 - 108 = 318, the room the frames below are worked out from.
    tab.resize(int(panel.width()) - 64, int(panel.height()) - 108);
    tab.show();
    EXPECT_EQ(kinds(tab), QStringList({"NowPlayingCard", "WeatherCard", "BatteryCard", "SystemCard", "NetworkCard"}));
    const QList<QRect> frames = {
        {0, 0, 260, 318}, {274, 0, 260, 152}, {274, 166, 260, 152}, {548, 0, 260, 152}, {548, 166, 260, 152}};
    // Three columns with two gaps of 14 leave (808 - 28) / 3 = 260 each, and two rows with one gap
    // leave (318 - 14) / 2 = 152. The first card spans both rows, hence its full 318, and the
    // others start at 260 + 14 = 274, 548 and 166.
    for (int i = 0; i < frames.size(); ++i) EXPECT_EQ(tab.grid()->cells()[i]->geometry(), frames[i]) << i;
}

TEST_F(HomeTabTest, CellsFollowTheListAndTheColumnSetting) {
    HomeTab tab;
    tab.resize(808, 318);
    tab.show();
    const QStringList seven = {"clock", "worldClock", "battery", "system", "network", "weather", "audio"};
    // "Auto" goes by the number of cards: one column for one, two up to four, three up to six,
    // four for seven. A number is used as given within 1 to 4, so "0" becomes 1 and "9" becomes 4.
    const struct {
        int count;
        const char* columns;
        int shownColumns;
    } cases[] = {{1, "Auto", 1}, {2, "Auto", 2}, {3, "Auto", 2}, {4, "Auto", 2}, {5, "Auto", 3}, {6, "Auto", 3},
                 {7, "Auto", 4}, {7, "0", 1},    {7, "3", 3},    {7, "9", 4},    {5, "3", 3}};
    for (const auto& c : cases) {
        Defaults::shared().set("home.columns", QString::fromLatin1(c.columns));
        Defaults::shared().set("home.cards", seven.mid(0, c.count).join(','));
        // Only the count is passed in, so the column setting has to come from the store. The
        // layout is therefore made and asked after both values are set.
        const HomeLayout layout{c.count};
        ASSERT_EQ(tab.grid()->cells().size(), c.count);
        EXPECT_EQ(layout.columns(), c.shownColumns) << c.count << " " << c.columns;
        // Frames are computed in fractions while widgets sit on whole pixels, so the expected
        // frame is rounded with toRect() before comparing.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(tab.grid()->cells()[i]->geometry(), layout.frame(i, QSizeF(808, 318), 14).toRect())
                << c.count << " cards, columns " << c.columns << ", card " << i;
    }
}

TEST_F(HomeTabTest, RebuildKeepsACardWhoseIdStaysAtItsIndex) {
    Defaults::shared().set("home.cards", "clock,battery,wether");
    HomeTab tab;
    const QList<QWidget*> before = tab.grid()->cells();
    // Index by index: clock stays clock and keeps its widget, battery becomes system and is
    // replaced, the unknown "wether" keeps its fallback card, and a fourth card is added. Keeping
    // the widget matters because a rebuilt card would lose what it holds.
    Defaults::shared().set("home.cards", "clock,system,wether,clock");
    const QList<QWidget*> after = tab.grid()->cells();
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    // A repeated id is a second card of its own.
    EXPECT_STREQ(after[3]->metaObject()->className(), "ClockCard");
    EXPECT_NE(after[3], after[0]);
    // An empty text is a choice of no cards and does not bring the default list back.
    Defaults::shared().set("home.cards", "");
    EXPECT_TRUE(tab.grid()->cells().isEmpty());
}

TEST_F(HomeTabTest, OpenSelectsTheTabOnTheSharedModel) {
    NotchModel& shared = NotchModel::shared();
    // Starts from another tab, so that the change below must come from the callable. The model is
    // shared, and for that reason the case also ends on Home.
    shared.select(Tab::Home);
    // open() only returns a callable for a card to keep; the second pair of parentheses runs it.
    HomeCard::open(Tab::NowPlaying)();
    EXPECT_EQ(shared.tab(), Tab::NowPlaying);
    shared.select(Tab::Home);
}

// The figures fit the height less 104, never under 40 and never over the width: 300 gives 196, 120
// would give 16 and is raised to 40, and 400 would give 296 and is cut to the width of 230.
TEST(HomeCardTexts, ArtworkSideFromTheRoom) {
    EXPECT_EQ(NowPlayingCard::artworkSide({260, 300}), 196);
    EXPECT_EQ(NowPlayingCard::artworkSide({260, 120}), 40);
    EXPECT_EQ(NowPlayingCard::artworkSide({230, 400}), 230);
}

TEST(HomeCardTexts, NetworkNameSignalAndLink) {
    // No reading counts as no signal. Otherwise the value rises evenly from 0 at -100 to 1 at -50,
    // so -75 gives 25 / 50 = 0.5, and readings beyond either end are clamped.
    EXPECT_EQ(NetworkCard::signalValue(std::nullopt), 0);
    for (const auto& [rssi, value] :
         std::vector<std::pair<int, double>>{{-100, 0}, {-120, 0}, {-75, 0.5}, {-50, 1}, {-30, 1}})
        EXPECT_DOUBLE_EQ(NetworkCard::signalValue(rssi), value) << rssi;
    // The name wins when it is known. A signal without a name still proves a connection, so it
    // reads "Wi-Fi", and only when both are absent does the text say not connected.
    EXPECT_EQ(NetworkCard::name(QString("Home"), -60), "Home");
    EXPECT_EQ(NetworkCard::name(std::nullopt, -60), "Wi-Fi");
    EXPECT_EQ(NetworkCard::name(std::nullopt, std::nullopt), "Not connected");
    // The rate is cut, not rounded: 866.7 reads 866. Without a rate there is no text at all, even
    // when the band is known.
    EXPECT_EQ(NetworkCard::linkText(866.7, QString("5 GHz")), QString("866 Mbps · 5 GHz"));
    EXPECT_EQ(NetworkCard::linkText(144.4, std::nullopt), QString("144 Mbps"));
    EXPECT_EQ(NetworkCard::linkText(std::nullopt, QString("5 GHz")), std::nullopt);
}

TEST(HomeCardTexts, WorldClockPlacesAndUnknownZones) {
    // The place is the part after the last slash, with underscores turned into spaces; a zone
    // without a slash is shown as it is.
    EXPECT_EQ(WorldClockCard::placeName("America/New_York"), "New York");
    EXPECT_EQ(WorldClockCard::placeName("America/Argentina/Buenos_Aires"), "Buenos Aires");
    EXPECT_EQ(WorldClockCard::placeName("UTC"), "UTC");
    QStringList places;
    // Three entries drop out: a zone that does not exist, the empty piece between two commas, and
    // " Europe/London", whose leading space is not trimmed and so names no zone.
    for (const auto& row : WorldClockCard::rows("America/New_York,Mars/Olympus, Europe/London,,Asia/Tokyo"))
        places << row.place;
    EXPECT_EQ(places, QStringList({"New York", "Tokyo"}));
}
