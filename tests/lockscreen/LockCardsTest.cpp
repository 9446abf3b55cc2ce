// The lock-screen cards: which cards a reading gives, in which order and layout, and what each
// card shows, over a feed of made-up readings and virtual time.
#include "lockscreen/LockCards.h"

#include "platform/base/Clock.h"
#include "platform/base/MoneyFormat.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"
#include "support/OffMain.h"
#include "support/ScopedZone.h"
#include "ui/Look.h"
#include "ui/PeekButton.h"
#include "ui/Ring.h"
#include "ui/SymbolView.h"
#include "ui/TextLine.h"

#include <QLayout>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Reading = LockFeed::Reading;
using Card = LockCards::Card;

const QDateTime kNow(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);

LockCards::Switch allOn() {
    return [](const QString&) { return true; };
}
LockCards::Switch only(const QStringList& ids) {
    return [ids](const QString& id) { return ids.contains(id); };
}

QStringList ids(const QList<Card>& cards) {
    QStringList out;
    for (const Card& c : cards) out << c.id;
    return out;
}

// Every text a card shows, in the order it was made.
QStringList texts(const QWidget* w) {
    QStringList out;
    if (auto* self = qobject_cast<const TextLine*>(w)) out << self->text();
    for (const TextLine* t : w->findChildren<TextLine*>()) out << t->text();
    return out;
}

QStringList symbols(const QWidget* w) {
    QStringList out;
    if (auto* self = qobject_cast<const TextLine*>(w); self && !self->symbol().isEmpty()) out << self->symbol();
    for (const SymbolView* s : w->findChildren<SymbolView*>()) out << s->symbol();
    for (const TextLine* t : w->findChildren<TextLine*>())
        if (!t->symbol().isEmpty()) out << t->symbol();
    return out;
}

Reading music(bool playing = true) {
    Reading r;
    r.music = {QStringLiteral("Music"), QStringLiteral("Tin Lantern"), QStringLiteral("VELVETHARBOR"), playing, {}};
    return r;
}

// A feed over a reading the test changes, counting what the view asks of it.
struct Feed {
    Reading reading;
    int plays = 0;
    int refreshes = 0;
    std::function<void()> changed;
    LockFeed make() {
        LockFeed f;
        f.read = [this] { return reading; };
        f.playPause = [this] { ++plays; };
        f.refreshIfStale = [this] { ++refreshes; };
        f.subscribe = [this](QObject*, std::function<void()> c) { changed = std::move(c); };
        return f;
    }
};

struct LockCardsTest : ::testing::Test {
    ScopedZone zone{"UTC"};
    ScopedManualClock clock{kNow};
    Feed feed;
    void SetUp() override {
        registerSettingDefaults();
        // From the registered defaults, whatever ran before in this process.
        auto& d = Defaults::shared();
        for (const QString& key : d.snapshot().keys())
            if (key.startsWith("lockScreen.") || key.startsWith("worldClock.")) d.remove(key);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    std::unique_ptr<LockCards> view(QSize size = {1000, 150}) {
        auto v = std::make_unique<LockCards>(feed.make());
        v->resize(size);
        v->show();
        v->render();
        v->layout()->activate();
        return v;
    }
    const QWidget* card(const LockCards& v, const QString& id, int nth = 0) {
        for (QWidget* w : v.cards())
            if (w->objectName() == id && nth-- == 0) return w;
        ADD_FAILURE() << "no card " << id.toStdString();
        return nullptr;
    }
};

} // namespace

TEST_F(LockCardsTest, RemindersAreDueWithinTheNextDayOnly) {
    Reading r;
    r.reminders = {{"in 23 h", kNow.addSecs(23 * 3600)},
                   {"in exactly 24 h", kNow.addSecs(24 * 3600)},
                   {"no date", std::nullopt},
                   {"overdue", kNow.addSecs(-3600)},
                   {"", kNow.addSecs(60)}};
    EXPECT_EQ(LockCards::due(r, allOn(), kNow), QStringList({"in 23 h", "overdue", ""}));
    EXPECT_TRUE(LockCards::due(r, only({"upNext"}), kNow).isEmpty()) << "the reminders switch is off";
}

TEST_F(LockCardsTest, OnlyTodaysNextEventHasACard) {
    const struct {
        const char* what;
        LockFeed::Event event;
        bool upNext;
        std::optional<EKEventLike> expected;
    } cases[] = {
        {"began ten minutes ago",
         {"Stand-up", kNow.addSecs(-600), kNow.addSecs(1200), false},
         true,
         EKEventLike{"12:00 PM", "Stand-up", "Now"}},
        {"untitled, in two hours",
         {"", kNow.addSecs(7200), kNow.addSecs(9000), false},
         true,
         EKEventLike{"2:00 PM", "Event", "in 2 hours"}},
        {"tomorrow's", {"Review", kNow.addDays(1), kNow.addDays(1).addSecs(600), false}, true, std::nullopt},
        {"switch off", {"Stand-up", kNow.addSecs(600), kNow.addSecs(1200), false}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        Reading r;
        r.next = c.event;
        const auto got = LockCards::event(r, c.upNext ? allOn() : only({}), kNow);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->title, c.expected->title) << c.what;
        EXPECT_EQ(got->relative, c.expected->relative) << c.what;
        EXPECT_FALSE(got->time.isEmpty()) << c.what;
    }
    LockFeed::Event allDay{"Holiday", QDateTime(kNow.date(), QTime(0, 0), Qt::UTC), kNow.addDays(1), true};
    EXPECT_EQ(EKEventLike::make(allDay, kNow).time, "All day");
}

TEST_F(LockCardsTest, TheFirstWorldClockZoneMustBeKnown) {
    const struct {
        const char* zones;
        std::optional<QByteArray> zone;
    } cases[] = {
        {",Europe/Paris", QByteArray("Europe/Paris")},
        {"Mars/Base,Europe/Paris", std::nullopt},
        {"", std::nullopt},
        {",,", std::nullopt},
        {"UTC", QByteArray("UTC")},
    };
    for (const auto& c : cases) {
        const auto got = LockCards::worldZone(c.zones);
        ASSERT_EQ(got.has_value(), c.zone.has_value()) << c.zones;
        if (got) EXPECT_EQ(got->id(), *c.zone) << c.zones;
    }
    const struct {
        const char* id;
        const char* code;
    } codes[] = {{"America/Argentina/Buenos_Aires", "BUE"},
                 {"Europe/London", "LON"},
                 {"UTC", "UTC"},
                 {"Asia/Ho_Chi_Minh", "HO_"},
                 {"/", ""},
                 {"", ""}};
    for (const auto& c : codes) EXPECT_EQ(LockCards::cityCode(c.id), QString(c.code)) << c.id;
}

TEST_F(LockCardsTest, TheFirstStockWithAQuoteAndItsChange) {
    const struct {
        const char* what;
        QStringList symbols;
        QHash<QString, LockFeed::Quote> quotes;
        std::optional<double> change;
    } cases[] = {
        {"previous close 0 counts as unchanged", {"AAPL"}, {{"AAPL", {150, 0}}}, 0.0},
        {"up", {"AAPL", "MSFT"}, {{"AAPL", {101.23, 100}}, {"MSFT", {10, 20}}}, 0.0123},
        {"down", {"MSFT"}, {{"MSFT", {10, 20}}}, -0.5},
        {"the first symbol has no quote", {"MSFT", "AAPL"}, {{"AAPL", {1, 1}}}, std::nullopt},
        {"empty watch list", {}, {{"AAPL", {1, 1}}}, std::nullopt},
    };
    for (const auto& c : cases) {
        Reading r;
        r.stocks = c.symbols;
        r.quotes = c.quotes;
        const auto got = LockCards::stock(r);
        ASSERT_EQ(got.has_value(), c.change.has_value()) << c.what;
        if (got) EXPECT_NEAR(got->change, *c.change, 1e-9) << c.what;
    }
    EXPECT_EQ(LockCards::percentText(0.0123), MoneyFormat::percent(0.0123, 1));
    EXPECT_TRUE(LockCards::percentText(0.0123).contains("1.2"));
    EXPECT_TRUE(LockCards::percentText(0).contains("0.0"));
}

TEST_F(LockCardsTest, TheNextSunTimeAfterNow) {
    Reading r;
    r.weather.sunrise = {kNow.addSecs(-3600), kNow.addSecs(20 * 3600)};
    r.weather.sunset = {kNow.addSecs(6 * 3600)};
    auto s = LockCards::sun(r, kNow);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at, kNow.addSecs(6 * 3600));
    EXPECT_FALSE(s->rise);
    s = LockCards::sun(r, kNow.addSecs(7 * 3600));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->rise);
    EXPECT_FALSE(LockCards::sun(r, kNow.addDays(2))) << "no future time left";
}

TEST_F(LockCardsTest, WhichCardsInWhichOrder) {
    Reading r = music();
    r.timer = {true, false, 90, 0.5};
    r.next = LockFeed::Event{"Stand-up", kNow.addSecs(600), kNow.addSecs(1200), false};
    r.reminders = {{"Call", kNow}};
    r.focus = LockFeed::Focus{"Work", "moon.fill"};
    r.weather = {21, "sun.max.fill", {kNow.addSecs(3600)}, {}};
    r.accessories = {{"Buds", 80, "airpods"}, {"Mouse", 40, "computermouse"}, {"Keys", 10, "keyboard"}};
    r.battery.available = true;
    r.stocks = {"AAPL"};
    r.quotes = {{"AAPL", {1, 1}}};
    const QString zones = ",Europe/Paris";
    const auto cards = LockCards::present(r, allOn(), kNow, false, zones);
    EXPECT_EQ(ids(cards), QStringList({"nowPlaying", "upNext", "reminders", "timer", "weather", "battery", "devices",
                                       "devices", "focus", "activity", "sun", "stocks", "worldClock"}));
    EXPECT_EQ(cards[6].index, 0) << "three accessories give two cards, in the model's order";
    EXPECT_EQ(cards[7].index, 1);
    EXPECT_EQ(ids(LockCards::present(r, allOn(), kNow, true, zones)),
              QStringList({"nowPlaying", "timer", "upNext", "reminders", "focus", "weather", "battery", "devices",
                           "devices", "activity"}))
        << "the strip has no sun, stock or world-clock item";

    // Missing data leaves each card out.
    Reading bare;
    bare.music = {std::nullopt, "Tin Lantern", "", true, {}};
    bare.timer = {false, false, 300, 1};
    bare.battery.available = true;
    EXPECT_EQ(ids(LockCards::present(bare, allOn(), kNow, false, "Mars/Base")), QStringList({"battery", "activity"}));
    bare.music = {QStringLiteral("Music"), "", "", true, {}};
    bare.timer = {false, true, 120, 0.4}; // paused
    EXPECT_EQ(ids(LockCards::present(bare, allOn(), kNow, false, "")), QStringList({"timer", "battery", "activity"}));
    bare.battery.available = false;
    EXPECT_EQ(ids(LockCards::present(bare, allOn(), kNow, false, "")), QStringList({"timer", "activity"}))
        << "no system battery, no battery card";
}

TEST_F(LockCardsTest, LayoutAndPlacementWords) {
    EXPECT_TRUE(LockCards::isStrip("Single Strip"));
    for (const char* other : {"", "Cards", "single strip"}) EXPECT_FALSE(LockCards::isStrip(other)) << other;
    const struct {
        const char* hPos;
        Qt::Alignment align;
    } cases[] = {{"Left", Qt::AlignLeft},    {"Right", Qt::AlignRight}, {"Center", Qt::AlignHCenter},
                 {"left", Qt::AlignHCenter}, {"", Qt::AlignHCenter},    {"RIGHT", Qt::AlignHCenter}};
    for (const auto& c : cases) EXPECT_EQ(LockCards::placement(c.hPos), c.align) << c.hPos;
    EXPECT_EQ(LockCards::travelText(12345), "12 m");
    EXPECT_EQ(LockCards::travelText(0), "0 m");
}

TEST_F(LockCardsTest, DefaultsWithMusicTimerWeatherAndBatteryLayOutCentred) {
    feed.reading = music();
    feed.reading.timer = {true, false, 90, 0.5};
    feed.reading.weather.temp = 18;
    feed.reading.battery = {true, 64, false, "battery.75percent"};
    const struct {
        const char* layout;
        const char* hPos;
        int firstX;
    } cases[] = {
        {nullptr, nullptr, (1000 - 502) / 2},
        {"", "left", (1000 - 502) / 2},
        {"Cards", "Left", 60},
        {"Cards", "Right", 1000 - 60 - 502},
    };
    for (const auto& c : cases) {
        auto& d = Defaults::shared();
        c.layout ? d.set("lockScreen.layout", c.layout) : d.remove("lockScreen.layout");
        c.hPos ? d.set("lockScreen.hPos", c.hPos) : d.remove("lockScreen.hPos");
        auto v = view();
        ASSERT_FALSE(v->strip());
        ASSERT_EQ(v->cards().size(), 4) << c.hPos;
        QList<QRect> frames;
        for (QWidget* w : v->cards()) frames << QRect(w->mapTo(v.get(), QPoint(0, 0)), w->size());
        EXPECT_EQ(v->cards()[0]->objectName(), "nowPlaying");
        EXPECT_EQ(frames[0].size(), QSize(250, 72));
        EXPECT_EQ(frames[0].x(), c.firstX) << (c.hPos ? c.hPos : "default");
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(frames[i].size(), QSize(72, 72));
            EXPECT_EQ(frames[i].left() - frames[i - 1].right() - 1, 12) << i;
        }
        for (const QRect& f : frames) EXPECT_EQ(f.center().y(), QRect(0, 0, 1000, 150).center().y());
        EXPECT_EQ(QStringList({v->cards()[1]->objectName(), v->cards()[2]->objectName(), v->cards()[3]->objectName()}),
                  QStringList({"timer", "weather", "battery"}));
    }
}

TEST_F(LockCardsTest, NothingOnDrawsNothingButTheStripKeepsItsCapsule) {
    auto& d = Defaults::shared();
    for (const char* id : {"nowPlaying", "timer", "upNext", "reminders", "focus", "weather", "battery", "devices",
                           "activity", "sun", "stocks", "worldClock"})
        d.set(QStringLiteral("lockScreen.card.") + id, false);
    feed.reading = music();
    auto v = view();
    EXPECT_TRUE(v->cards().isEmpty());
    EXPECT_TRUE(v->drawnRegion().isEmpty());
    EXPECT_EQ(v->capsule(), nullptr);
    d.set("lockScreen.layout", "Single Strip");
    v->render();
    ASSERT_TRUE(v->strip());
    ASSERT_NE(v->capsule(), nullptr);
    EXPECT_EQ(v->capsule()->size(), QSize(40, 44));
    EXPECT_FALSE(v->drawnRegion().isEmpty());
}

TEST_F(LockCardsTest, BatteryAndAccessoryRingsTurnRedAtTwentyPercent) {
    const struct {
        int percent;
        bool plugged;
        NamedColor color;
        const char* symbol;
    } cases[] = {{20, false, NamedColor::Red, "laptopcomputer"},
                 {21, false, NamedColor::Green, "laptopcomputer"},
                 {100, true, NamedColor::Green, "bolt.fill"}};
    for (const auto& c : cases) {
        feed.reading.battery = {true, c.percent, c.plugged, "battery.25percent"};
        feed.reading.accessories = {{"Buds", c.percent, "airpods"}};
        auto v = view();
        const QWidget* battery = card(*v, "battery");
        ASSERT_TRUE(battery);
        const Ring* ring = battery->findChild<Ring*>();
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->color(), Look::named(c.color)) << c.percent;
        EXPECT_DOUBLE_EQ(ring->progress(), c.percent / 100.0);
        EXPECT_EQ(ring->geometry(), QRect(6, 6, 60, 60));
        EXPECT_EQ(texts(battery), QStringList({QString::number(c.percent)})) << "a bare number";
        EXPECT_EQ(symbols(battery), QStringList({c.symbol}));
        const QWidget* device = card(*v, "devices");
        ASSERT_TRUE(device);
        EXPECT_EQ(device->findChild<Ring*>()->color(), Look::named(c.color)) << c.percent;
        EXPECT_EQ(symbols(device), QStringList({"airpods"}));
    }
}

TEST_F(LockCardsTest, EventAndReminderTitlesFollowTheirSwitch) {
    auto& d = Defaults::shared();
    d.set("lockScreen.card.upNext", true);
    feed.reading.next = LockFeed::Event{"Dentist", kNow.addSecs(3600), kNow.addSecs(5400), false};
    feed.reading.reminders = {{"Milk", kNow}, {"Bread", kNow.addSecs(60)}, {"Eggs", kNow.addSecs(120)}};
    for (bool titles : {false, true}) {
        d.set("lockScreen.showTitles", titles);
        auto v = view();
        const QWidget* event = card(*v, "upNext");
        const QWidget* reminders = card(*v, "reminders");
        ASSERT_TRUE(event && reminders);
        EXPECT_EQ(event->width(), 190);
        const QStringList e = texts(event);
        ASSERT_EQ(e.size(), 3);
        EXPECT_EQ(e[1], titles ? "Dentist" : "Next event");
        EXPECT_EQ(e[2], "in 1 hour");
        EXPECT_EQ(texts(reminders),
                  titles ? QStringList({"3 Due", "Milk", "Bread"}) : QStringList({"3 Due", "Reminders"}));
    }
    // The strip shows neither, whatever the switch says.
    d.set("lockScreen.layout", "Single Strip");
    auto v = view();
    EXPECT_EQ(texts(card(*v, "reminders")), QStringList({"3"}));
    EXPECT_EQ(symbols(card(*v, "upNext")), QStringList({"calendar"}));
    EXPECT_FALSE(texts(card(*v, "upNext")).contains("Dentist"));
}

TEST_F(LockCardsTest, ThePlayButtonFollowsThePlayerAndPlaysThroughTheFeed) {
    for (bool playing : {true, false}) {
        feed.reading = music(playing);
        auto v = view();
        const QWidget* rect = card(*v, "nowPlaying");
        ASSERT_TRUE(rect);
        auto* button = rect->findChild<PeekButton*>("playPause");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->symbol(), playing ? "pause.fill" : "play.fill");
        EXPECT_EQ(button->toolTip(), playing ? "Pause" : "Play");
        EXPECT_EQ(texts(rect), QStringList({"Tin Lantern", "VELVETHARBOR"}));
        const int before = feed.plays;
        button->click();
        EXPECT_EQ(feed.plays, before + 1);
        // The button sits at the card's trailing edge.
        EXPECT_EQ(button->mapTo(rect, QPoint(button->width(), 0)).x(), 250 - 14);
    }
}

TEST_F(LockCardsTest, StockActivityAndWorldClockContents) {
    auto& d = Defaults::shared();
    for (const char* id : {"activity", "stocks", "worldClock"}) d.set(QStringLiteral("lockScreen.card.") + id, true);
    d.set("worldClock.zones", "America/Argentina/Buenos_Aires,Europe/London");
    feed.reading.stocks = {"AAPL"};
    feed.reading.quotes = {{"AAPL", {101.23, 100}}};
    feed.reading.mm = 12345;
    auto v = view();
    const QWidget* stock = card(*v, "stocks");
    ASSERT_TRUE(stock);
    EXPECT_EQ(texts(stock), QStringList({"AAPL", LockCards::percentText(0.0123)}));
    EXPECT_EQ(symbols(stock), QStringList({"arrowtriangle.up.fill"}));
    const QWidget* world = card(*v, "worldClock");
    ASSERT_TRUE(world);
    // 12:00 UTC is 09:00 in Buenos Aires.
    EXPECT_EQ(texts(world).value(0), "BUE");
    EXPECT_TRUE(texts(world).value(1).startsWith("9")) << texts(world).join(' ').toStdString();
    EXPECT_FALSE(texts(world).value(1).contains(QRegularExpression("[AaPp][Mm]|:\\d\\d:")));
    d.set("lockScreen.layout", "Single Strip");
    v = view();
    EXPECT_EQ(texts(card(*v, "activity")), QStringList({"12 m"}));
    feed.reading.mm = 0;
    v->render();
    EXPECT_EQ(texts(card(*v, "activity")), QStringList({"0 m"}));
}

TEST_F(LockCardsTest, TheWorldClockRedrawsEvery30SecondsOnlyWhileShown) {
    LockWorldClock world(QTimeZone("Europe/London"));
    EXPECT_FALSE(world.ticking()) << "not on screen yet";
    world.show();
    EXPECT_TRUE(world.ticking());
    const QString before = world.timeText();
    clock.clock.advance(29);
    EXPECT_EQ(world.timeText(), before);
    clock.clock.advance(31); // 12:01
    EXPECT_NE(world.timeText(), before);
    world.hide();
    EXPECT_FALSE(world.ticking());
}

TEST_F(LockCardsTest, RedrawsOncePerBurstOfModelChangesAndRefreshesAccessoriesOnShow) {
    auto v = view();
    EXPECT_EQ(feed.refreshes, 1) << "shown once";
    ASSERT_TRUE(feed.changed);
    const int before = v->renders();
    feed.reading = music();
    feed.changed();
    feed.changed();
    EXPECT_EQ(v->renders(), before) << "not drawn again before the turn ends";
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(v->renders(), before + 1);
    EXPECT_EQ(v->cards().first()->objectName(), "nowPlaying");
    // An unrelated setting leaves it alone; one of its own four redraws it.
    Defaults::shared().set("lockScreen.sounds", false);
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(v->renders(), before + 1);
    Defaults::shared().set("lockScreen.hPos", "Left");
    ASSERT_TRUE(settleQueued());
    EXPECT_EQ(v->renders(), before + 2);
}
