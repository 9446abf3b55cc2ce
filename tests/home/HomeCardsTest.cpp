/*
 * Checks the home cards for battery, system, music, weather, network and clocks. Most tests build
 * a model on scripted sources, put a card on it, change the model or click, and read the result
 * back through the card's accessors. The title-row test instead makes its cards by id, as the home
 * grid does, and watches the shared island model. Settings and island are shared by the process,
 * so the fixture saves the settings first and puts both back after each test. Models and cards
 * keep references to what they are given, so sources are declared before models and models before
 * cards.
 */
#include "app/HomeCards.h"
#include "core/NotchModel.h"
#include "home/ClockCards.h"
#include "home/HomeCard.h"
#include "island/SystemCard.h"
#include "media/NowPlaying.h"
#include "media/NowPlayingCard.h"
#include "monitors/Battery.h"
#include "monitors/BatteryCard.h"
#include "monitors/Net.h"
#include "monitors/NetworkCard.h"
#include "monitors/SystemStats.h"
#include "monitors/Weather.h"
#include "monitors/WeatherCard.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/net/UrlLoader.h"
#include "support/FakePasteboard.h"
#include "support/LoopbackHttpServer.h"
#include "ui/ArtworkView.h"
#include "ui/Bar.h"
#include "ui/Look.h"
#include "ui/PlainButton.h"
#include "ui/Spinner.h"
#include "ui/TextLine.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct HomeCardsTest : ::testing::Test {
    // Taken while the fixture is being built, before SetUp() or a test can change a setting.
    QVariantMap stored = Defaults::shared().snapshot();
    void SetUp() override { registerHomeCards(); }
    void TearDown() override {
        // An open page or another tab would carry over into the next test, because the model
        // outlives the fixture.
        NotchModel::shared().setPage(std::nullopt);
        NotchModel::shared().select(Tab::Home);
        Defaults::shared().restore(stored);
    }
    // Must amount to one press of the title row. The battery and system pages toggle, so if the
    // card and its header row both acted on it, the page would open and close again within one
    // call.
    static void clickTitle(Card& card) {
        QTest::mouseClick(&card, Qt::LeftButton, {}, card.headerRect().center());
        // The header row takes the click, not the card.
        if (QWidget* header = card.childAt(card.headerRect().center()))
            QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
    }
    // Feeds the battery model a power reading by hand, so a test can choose any charge without
    // real hardware.
    static void apply(Battery& b, int percent, bool plugged) {
        PowerSupply::Sources s;
        s.description = {{"Current Capacity", percent}, {"Power Source State", plugged ? "AC Power" : "Battery Power"}};
        b.applySources(s);
    }
};

} // namespace

TEST_F(HomeCardsTest, BatteryCardShowsTheChargeAndColourCodes) {
    // With this path the model finds no battery of its own, as the next test shows, so the charge
    // comes from apply() alone.
    Battery b(QStringLiteral("/nonexistent"));
    apply(b, 100, true);
    BatteryCard card(b, {});
    card.resize(260, 152);
    card.show();
    EXPECT_EQ(card.percentText(), "100%");
    EXPECT_EQ(card.icon(), "battery.100percent.bolt");
    EXPECT_DOUBLE_EQ(card.bar()->value(), 1.0);
    // Switched on while the card is already showing. The readings applied below are what bring the
    // new colours to the bar.
    Defaults::shared().set("ui.colorCodedLevels", true);
    // These are the edges of the bands: 20 is still red, 40 is still orange and 41 is the first
    // green.
    for (const auto& [percent, colour] : std::vector<std::pair<int, NamedColor>>{
             {20, NamedColor::Red}, {40, NamedColor::Orange}, {41, NamedColor::Green}}) {
        apply(b, percent, false);
        EXPECT_EQ(card.bar()->color(), Look::named(colour)) << percent;
        EXPECT_EQ(card.percentText(), QString::number(percent) + "%");
    }
}

TEST_F(HomeCardsTest, WithoutABatteryTheCardSaysSo) {
    // No reading is applied here. The card has to tell "nothing read yet" from a real charge, or
    // it would show a full battery on a desktop computer.
    Battery b(QStringLiteral("/nonexistent"));
    BatteryCard card(b, {});
    EXPECT_EQ(card.percentText(), "—"); // not the model's starting 100 %
    EXPECT_EQ(card.detailText(), "No battery found");
    EXPECT_DOUBLE_EQ(card.bar()->value(), 0.0);
}

TEST_F(HomeCardsTest, TitleRowsOpenAndCloseThePagesAndSwitchTabs) {
    NotchModel& island = NotchModel::shared();
    const struct {
        const char* id;
        HeaderPage page;
    } pages[] = {{"battery", HeaderPage::Battery}, {"system", HeaderPage::Stats}};
    for (const auto& c : pages) {
        QWidget parent;
        auto* card = qobject_cast<Card*>(HomeCard::make(QString::fromLatin1(c.id), &parent));
        ASSERT_TRUE(card);
        parent.resize(260, 152);
        card->resize(260, 152);
        parent.show();
        ASSERT_TRUE(card->hasAction());
        clickTitle(*card);
        EXPECT_EQ(island.page(), std::optional(c.page)) << c.id;
        // The same click has to close the page again, so both halves of the toggle are covered
        // before the next card is made.
        clickTitle(*card);
        EXPECT_EQ(island.page(), std::nullopt) << c.id;
    }
    island.select(Tab::Home);
    // The music card opens a tab and not a page, so it is checked apart from the loop. Home is
    // selected first so that the change can be seen.
    QWidget parent;
    auto* music = qobject_cast<Card*>(HomeCard::make("audio", &parent));
    ASSERT_TRUE(music);
    music->resize(260, 318);
    parent.show();
    clickTitle(*music);
    EXPECT_EQ(island.tab(), Tab::NowPlaying);
}

TEST_F(HomeCardsTest, NowPlayingCardSwitchesBetweenIdleAndPlayer) {
    // Every source is a stub: no player is asked, no lyrics are fetched and nothing flashes on
    // screen. What the card shows comes from the setTrack() calls alone.
    NowPlaying::Sources sources;
    sources.systemState = [] { return std::optional<SystemMedia::State>(); };
    sources.systemSend = [](const QString&) {};
    sources.fetchLyrics = [](const QString&, const QString&, double, std::function<void(const QList<LyricLine>&)>) {};
    sources.flash = [](const HUD&, double) {};
    sources.syncDesktopLyrics = [] {};
    NowPlaying np(sources);
    NowPlayingCard card(np, {});
    card.resize(260, 318);
    card.show();
    EXPECT_FALSE(card.showsPlayer());
    EXPECT_EQ(card.openButton()->text(), "Open Music");
    // Only the app is given, title and artist are empty. That alone must switch the card from its
    // idle button to the player.
    np.setTrack(QString("org.mpris.MediaPlayer2.vlc"), QString(), QString());
    EXPECT_TRUE(card.showsPlayer()) << "the player shows as soon as an app is known";
    np.setTrack(QString("org.mpris.MediaPlayer2.vlc"), "Song", "Artist");
    EXPECT_EQ(card.titleText(), "Song");
    // One turn of the event loop lets the layout run, since the artwork's side depends on the room
    // it is given.
    QTest::qWait(0);
    EXPECT_GE(card.artwork()->side(), 40);
    // The cover may be as wide as the card less its padding on both sides, and no wider.
    EXPECT_LE(card.artwork()->side(), 260 - 2 * Card::kPadding);
}

TEST_F(HomeCardsTest, SystemCardFollowsTheStatistics) {
    SystemStats s;
    SystemCard card(s, {});
    // The three figures are there even though the statistics have not been asked to measure
    // anything in this test.
    EXPECT_EQ(card.percents().size(), 3);
    EXPECT_EQ(card.title(), QString("System"));
}

TEST_F(HomeCardsTest, WeatherCardShowsTheStatusUntilATemperature) {
    UrlLoader loader;
    // A store of the test's own, so that the weather model neither reads nor changes the shared
    // settings. The model gets a bare pointer, so the store must outlive it.
    std::unique_ptr<Defaults> store = std::make_unique<Defaults>(QString());
    Weather::Sources sources;
    sources.loader = &loader;
    sources.defaults = store.get();
    Weather w(sources);
    WeatherCard card(w);
    card.resize(260, 152);
    card.show();
    EXPECT_FALSE(card.showsForecast());
    EXPECT_EQ(card.statusText(), w.status());
    // No sun stands for weather nobody has read.
    for (const TextLine* line : card.findChildren<TextLine*>())
        if (line->isVisibleTo(&card)) { EXPECT_FALSE(line->symbol().contains("sun")) << line->text().toStdString(); }
    // Zero has to print as a number like any other and must not be mistaken for a missing
    // temperature.
    EXPECT_EQ(WeatherCard::degreesText(0), "0°");
    EXPECT_EQ(WeatherCard::degreesText(-3), "-3°");
}

// Runs the whole path against a local server: the city name goes to the search route, its
// coordinates to the forecast route, and the answer to the card.
TEST_F(HomeCardsTest, WeatherCardShowsAZeroTemperatureAndTheDaysAhead) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    Defaults store{QString()};
    // Both hosts point at the local server, so no request leaves the machine.
    store.set("weather.geocodingHost", server.base());
    store.set("weather.forecastHost", server.base());
    store.set("weather.city", "Berlin");
    server.route("/v1/search", LoopbackHttpServer::Reply::json(
                                   R"({"results":[{"name":"Berlin","latitude":52.5,"longitude":13.4}]})"));
    // The temperature of 0.2 is chosen to round to 0, which a test for "not zero" would take for
    // no weather at all. Three days are listed, hence the three columns below.
    server.route("/v1/forecast",
                 LoopbackHttpServer::Reply::json(
                     R"({"utc_offset_seconds":3600,"current":{"temperature_2m":0.2,"weather_code":61,"is_day":1},)"
                     R"("daily":{"time":["2026-03-11","2026-03-12","2026-03-13"],"weather_code":[61,0,71],)"
                     R"("temperature_2m_max":[3,5,-1],"temperature_2m_min":[-2,0,-4]}})"));
    UrlLoader loader;
    Weather::Sources sources;
    sources.defaults = &store;
    sources.loader = &loader;
    Weather w(sources);
    WeatherCard card(w);
    card.resize(260, 152);
    card.show();
    w.refresh();
    // The requests are asynchronous and need the event loop, so the test waits for the temperature
    // for up to five seconds. If it never comes, the model's status is printed with the failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.temp().has_value(); }, 5000)) << qPrintable(w.status());
    EXPECT_TRUE(card.showsForecast());
    EXPECT_EQ(card.temperatureText(), "0°");
    EXPECT_EQ(card.dayColumns(), 3);
}

TEST_F(HomeCardsTest, NetworkCardCopiesOnlyKnownAddresses) {
    // Takes the place of the system clipboard, so the copied text can be read back and the user's
    // own clipboard is left alone.
    FakePasteboard board;
    std::unique_ptr<Defaults> store = std::make_unique<Defaults>(QString());
    UrlLoader loader;
    Net::Sources sources;
    sources.counters = [] { return std::optional<NetCounters::Counters>(NetCounters::Counters{0, 0}); };
    // A fixed local address, so the row and the copied text do not depend on the machine's
    // network.
    sources.localIP = [] { return std::optional<QString>("192.168.1.20"); };
    sources.defaults = store.get();
    sources.loader = &loader;
    Net n(sources);
    NetworkCard card(n);
    card.resize(260, 200);
    card.show(); // polls
    EXPECT_EQ(card.nameText(), "Not connected");
    EXPECT_EQ(card.shownSignal(), 0);
    const auto& rows = card.rows();
    // An ASSERT, because the rows are reached by index below: the first three have no copy button,
    // row 3 is the local address and row 4 the public one.
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(rows[i].copy) << "row " << i << " never copies";
    EXPECT_EQ(rows[0].value->text(), "—");
    EXPECT_EQ(rows[3].value->text(), "192.168.1.20");
    ASSERT_TRUE(rows[3].copy);
    EXPECT_TRUE(rows[3].copy->isVisible());
    // The public address row does have a button. It is merely hidden until there is an address
    // worth copying.
    ASSERT_TRUE(rows[4].copy);
    EXPECT_EQ(rows[4].value->text(), "…");
    EXPECT_FALSE(rows[4].copy->isVisible()) << "the public address is still being asked for";
    QTest::mouseClick(static_cast<QAbstractButton*>(rows[3].copy), Qt::LeftButton);
    EXPECT_EQ(board.plainText(), std::optional<QString>("192.168.1.20"));
    EXPECT_EQ(card.speedButton()->text(), "Run");
    // Nullopt and the two placeholder texts must be refused, or a click would put a dash or dots
    // on the clipboard. Only the last entry is a real address.
    for (const auto& [address, copies] : std::vector<std::pair<std::optional<QString>, bool>>{
             {std::nullopt, false}, {QString("…"), false}, {QString("—"), false}, {QString("203.0.113.7"), true}})
        EXPECT_EQ(NetworkCard::copyable(address), copies) << qPrintable(address.value_or("none"));
}

TEST_F(HomeCardsTest, SpeedTestShowsTheSpinnerUntilItsResult) {
    std::unique_ptr<Defaults> store = std::make_unique<Defaults>(QString());
    UrlLoader loader;
    Net::Sources sources;
    sources.counters = [] { return std::optional<NetCounters::Counters>(NetCounters::Counters{0, 0}); };
    sources.localIP = [] { return std::optional<QString>(); };
    sources.defaults = store.get();
    sources.loader = &loader;
    // A program that cannot be started gives a sure and quick result, failure, without measuring
    // any connection.
    sources.speedTestProgram = QStringLiteral("/nonexistent/speedtest-cli");
    Net n(sources);
    NetworkCard card(n);
    card.resize(260, 200);
    card.show();
    EXPECT_FALSE(card.spinner()->isVisible());
    QTest::mouseClick(const_cast<PlainButton*>(card.speedButton()), Qt::LeftButton);
    // Checked straight after the click with no event loop in between, so the card must switch to
    // the spinner within the click itself.
    EXPECT_TRUE(card.spinner()->isVisible());
    EXPECT_FALSE(card.speedButton()->isVisible()) << "no second test while one runs";
    // Keeps the event loop running until the model reports the end of the test, for at most ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!n.testing(), 10000);
    EXPECT_FALSE(card.spinner()->isVisible());
    EXPECT_EQ(card.speedButton()->text(), "Failed");
}

TEST_F(HomeCardsTest, ClocksTickOnlyWhileShown) {
    // The clock is fixed at noon in London and moves only by advance(), so the ticks can be
    // counted.
    ScopedManualClock clock(QDateTime(QDate(2026, 3, 11), QTime(12, 0), QTimeZone("Europe/London")));
    // The third zone does not exist and is left out, which makes three rows out of four entries in
    // the order they are written. The row's name is the last part of the zone with the underscore
    // as a space: "America/New_York" becomes "New York".
    Defaults::shared().set("worldClock.zones", "America/New_York,Europe/London,Nowhere/Atlantis,Asia/Tokyo");
    ClockCard local;
    WorldClockCard world;
    local.show();
    world.show();
    EXPECT_FALSE(local.timeText().isEmpty());
    EXPECT_FALSE(local.dateText().isEmpty());
    const QStringList rows = world.texts();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("New York ")) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].startsWith("London ")) << qPrintable(rows[1]);
    EXPECT_TRUE(rows[2].startsWith("Tokyo ")) << qPrintable(rows[2]);
    const QString before = local.timeText();
    // 61 seconds always cross a minute, so the text changes even if it shows no seconds.
    clock.clock.advance(61);
    EXPECT_NE(local.timeText(), before) << "the local clock moves within a second";
    local.hide();
    // Read after hiding, so the comparison covers only the time in which the card is out of sight.
    const QString hidden = local.timeText();
    clock.clock.advance(120);
    EXPECT_EQ(local.timeText(), hidden) << "no ticks while hidden";
    // The hidden card must have cancelled its timer, not just ignored it. One timer left means
    // that only the world clock still has a tick to come.
    EXPECT_EQ(clock.clock.pending(), 1) << "only the shown world clock still waits";
}
