#include "core/Tab.h"

#include "platform/Defaults.h"

#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

Defaults& d() { return Defaults::shared(); }

QStringList raws(const QList<Tab>& tabs) {
    QStringList out;
    for (Tab t : tabs) out << Tabs::rawName(t);
    return out;
}

// Every tab on, through whichever key enables it.
void enableEverything() {
    for (Tab t : Tabs::allCases()) d().set("tab." + Tabs::rawName(t), true);
    d().set("activity.enabled", true);
    d().set("notifications.mirror", true);
}

// The catalogue order without All Tools, with the named tabs moved to the front.
QStringList catalogueWith(const QStringList& front) {
    QStringList out = front;
    for (Tab t : Tabs::allCases())
        if (t != Tab::AllTools && !out.contains(Tabs::rawName(t))) out << Tabs::rawName(t);
    return out;
}

} // namespace

TEST(Tab, CatalogueTable) {
    struct Row {
        Tab tab;
        const char* raw;
        const char* title;
        const char* icon;
        NamedColor color;
        QStringList enablers; // any one of these keys turns the tab on; empty: always on
    };
    const QList<Row> rows = {
        {Tab::Home, "home", "Home", "house.fill", NamedColor::Red, {"tab.home"}},
        {Tab::NowPlaying, "nowPlaying", "Now Playing", "music.note", NamedColor::Red, {"tab.nowPlaying"}},
        {Tab::Mixer, "mixer", "Sound Mixer", "slider.horizontal.3", NamedColor::Gray, {"tab.mixer"}},
        {Tab::Shelf, "shelf", "Shelf", "shippingbox.fill", NamedColor::Blue, {"tab.shelf"}},
        {Tab::Clipboard, "clipboard", "Clipboard", "list.clipboard.fill", NamedColor::Teal, {"tab.clipboard"}},
        {Tab::Calculator, "calculator", "Calculator", "plus.forwardslash.minus", NamedColor::Gray, {"tab.calculator"}},
        {Tab::Notes, "notes", "Notes", "square.and.pencil", NamedColor::Yellow, {"tab.notes"}},
        {Tab::Reminders, "reminders", "Reminders", "checklist", NamedColor::Orange, {"tab.reminders"}},
        {Tab::AiUsage, "aiUsage", "AI Usage", "sparkles", NamedColor::Teal, {"tab.aiUsage"}},
        {Tab::Apps, "apps", "Apps & Updates", "shippingbox.circle.fill", NamedColor::Brown, {"tab.apps"}},
        {Tab::Timer, "timer", "Timer", "timer", NamedColor::Orange, {"tab.timer"}},
        {Tab::Calendar, "calendar", "Calendar", "calendar", NamedColor::Red, {"tab.calendar"}},
        {Tab::Todo, "todo", "To-Do", "checkmark.circle", NamedColor::Green, {"tab.todo"}},
        {Tab::Search, "search", "Quick Search", "magnifyingglass", NamedColor::Blue, {"tab.search"}},
        {Tab::Translate, "translate", "Translate", "character.bubble.fill", NamedColor::Teal, {"tab.translate"}},
        {Tab::Emoji, "emoji", "Emoji", "face.smiling", NamedColor::Cyan, {"tab.emoji"}},
        {Tab::Launcher, "launcher", "Launcher", "square.grid.2x2.fill", NamedColor::Blue, {"tab.launcher"}},
        {Tab::Shortcuts, "shortcuts", "Shortcuts", "square.stack.3d.up.fill", NamedColor::Indigo, {"tab.shortcuts"}},
        {Tab::Rolleo, "rolleo", "Rolleo", "text.bubble.fill", NamedColor::Purple, {"tab.rolleo"}},
        {Tab::Terminal, "terminal", "Terminal", "apple.terminal.fill", NamedColor::Green, {"tab.terminal"}},
        {Tab::Focus, "focus", "Focus", "moon.fill", NamedColor::Purple, {"tab.focus"}},
        {Tab::Mirror, "mirror", "Mirror", "video.fill", NamedColor::Gray, {"tab.mirror"}},
        {Tab::Stocks, "stocks", "Stocks", "chart.xyaxis.line", NamedColor::Green, {"tab.stocks"}},
        {Tab::Activity, "activity", "Activity", "figure.walk", NamedColor::Green, {"activity.enabled"}},
        {Tab::Notifications, "notifications", "Notifications", "bell.badge.fill", NamedColor::Red,
         {"notifications.mirror", "calls.imessage"}},
        {Tab::HomeKit, "homeKit", "Home Controls", "homekit", NamedColor::Orange, {"tab.homeKit"}},
        {Tab::QuickSettings, "quickSettings", "Quick Settings", "gearshape.fill", NamedColor::Gray,
         {"tab.quickSettings"}},
        {Tab::AllTools, "allTools", "All Tools", "square.grid.2x2", NamedColor::Gray, {}},
    };
    ASSERT_EQ(Tabs::allCases().size(), rows.size());
    QSet<Tab> hashed;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.raw);
        EXPECT_EQ(Tabs::allCases()[i], r.tab);
        EXPECT_EQ(Tabs::rawName(r.tab), r.raw);
        EXPECT_EQ(Tabs::fromRaw(r.raw), r.tab);
        EXPECT_EQ(Tabs::title(r.tab), QString::fromUtf8(r.title));
        EXPECT_EQ(Tabs::icon(r.tab), r.icon);
        EXPECT_EQ(Tabs::color(r.tab), r.color);
        hashed.insert(r.tab);

        const QString tabKey = QString("tab.") + r.raw;
        const bool always = r.enablers.isEmpty();
        EXPECT_EQ(Tabs::enabled(r.tab), always);
        // The activity and notifications tabs follow their own switches, not a "tab." key.
        d().set(tabKey, true);
        EXPECT_EQ(Tabs::enabled(r.tab), always || r.enablers.contains(tabKey));
        d().remove(tabKey);
        for (const QString& key : r.enablers) {
            SCOPED_TRACE(key.toStdString());
            d().set(key, true);
            EXPECT_TRUE(Tabs::enabled(r.tab));
            d().set(key, false);
            EXPECT_EQ(Tabs::enabled(r.tab), always);
        }
    }
    EXPECT_EQ(hashed.size(), rows.size());
}

TEST(Tab, RawNameParsers) {
    EXPECT_EQ(Tabs::fromRaw("Home"), std::nullopt);
    EXPECT_EQ(Tabs::fromRaw(" home"), std::nullopt);
    EXPECT_EQ(Tabs::fromRaw(""), std::nullopt);
    EXPECT_EQ(Tabs::fromRaw("nowplaying"), std::nullopt);

    const QList<HeaderPage> pages{HeaderPage::Battery, HeaderPage::Stats, HeaderPage::Ports, HeaderPage::Add};
    EXPECT_EQ(HeaderPages::allCases(), pages);
    const QStringList names{"battery", "stats", "ports", "add"};
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(HeaderPages::rawName(pages[i]), names[i]);
        EXPECT_EQ(HeaderPages::fromRaw(names[i]), pages[i]);
    }
    EXPECT_EQ(HeaderPages::fromRaw("stats"), HeaderPage::Stats);
    EXPECT_EQ(HeaderPages::fromRaw("Stats"), std::nullopt);
    EXPECT_EQ(HeaderPages::fromRaw("statistics"), std::nullopt);
}

class TabLists : public ::testing::Test {
protected:
    void SetUp() override { enableEverything(); }
};

TEST_F(TabLists, OrderedFollowsTheListThenTheCatalogue) {
    EXPECT_EQ(raws(Tabs::ordered(QString("mixer,home"))), catalogueWith({"mixer", "home"}));
    // Pieces are not trimmed: " home" names nothing and home comes back in catalogue order.
    EXPECT_EQ(raws(Tabs::ordered(QString("mixer, home"))), catalogueWith({"mixer"}));
    EXPECT_EQ(raws(Tabs::ordered(QString(""))), catalogueWith({}));
    EXPECT_EQ(raws(Tabs::ordered(QString(",,nope,allTools,"))), catalogueWith({}));
    // A name given twice yields the tab twice.
    EXPECT_EQ(raws(Tabs::ordered(QString("shelf,shelf"))), catalogueWith({"shelf", "shelf"}));
    EXPECT_FALSE(Tabs::ordered(QString("allTools")).contains(Tab::AllTools));
}

TEST_F(TabLists, OrderedLeavesOutDisabledTabs) {
    d().set("tab.calendar", false);
    d().set("tab.shelf", false);
    QStringList expected = catalogueWith({"shelf", "mixer"});
    expected.removeAll("calendar");
    expected.removeAll("shelf");
    EXPECT_EQ(raws(Tabs::ordered(QString("shelf,mixer"))), expected);

    d().set("notifications.mirror", false);
    EXPECT_FALSE(Tabs::ordered().contains(Tab::Notifications));
    d().set("calls.imessage", true);
    EXPECT_TRUE(Tabs::ordered().contains(Tab::Notifications));
}

TEST_F(TabLists, OrderedWithoutListReadsTheSetting) {
    // Absent key: the default order, then the rest of the catalogue.
    EXPECT_EQ(raws(Tabs::ordered()), catalogueWith(Tabs::defaultOrderText().split(',')));
    d().set("tabs.order", "timer,home");
    EXPECT_EQ(raws(Tabs::ordered()), catalogueWith({"timer", "home"}));
    d().set("tabs.order", "");
    EXPECT_EQ(raws(Tabs::ordered()), catalogueWith({}));
}

TEST_F(TabLists, HeaderAppliesFavouritesMinimalAndCurrent) {
    d().set("tabs.order", "mixer,home");
    const QStringList all = catalogueWith({"mixer", "home"});
    EXPECT_EQ(raws(Tabs::header(Tab::Home)), all + QStringList{"allTools"});
    // All Tools open: listed once, at the end.
    EXPECT_EQ(raws(Tabs::header(Tab::AllTools)), all + QStringList{"allTools"});

    d().set("favorites.enabled", true);
    d().set("fav.home", true);
    d().set("fav.mixer", true);
    d().set("fav.timer", true);
    EXPECT_EQ(raws(Tabs::header(Tab::Calendar)), (QStringList{"mixer", "home", "timer", "calendar", "allTools"}));
    EXPECT_EQ(raws(Tabs::header(Tab::Timer)), (QStringList{"mixer", "home", "timer", "allTools"}));
    EXPECT_EQ(raws(Tabs::header(Tab::AllTools)), (QStringList{"mixer", "home", "timer", "allTools"}));
    // A disabled favourite is not shown unless it is the open tab.
    d().set("tab.timer", false);
    EXPECT_EQ(raws(Tabs::header(Tab::Home)), (QStringList{"mixer", "home", "allTools"}));

    d().set("minimal.enabled", true);
    d().set("minimal.tab.home", true);
    d().set("minimal.tab.shelf", true);
    EXPECT_EQ(raws(Tabs::header(Tab::Mixer)), (QStringList{"home", "mixer", "allTools"}));
    d().set("favorites.enabled", false);
    EXPECT_EQ(raws(Tabs::header(Tab::Home)), (QStringList{"home", "shelf", "allTools"}));
}

TEST_F(TabLists, PinningWithFavouritesOffChangesNothing) {
    d().set("tab.mirror", false);
    const QVariantMap before = d().snapshot();
    QSignalSpy spy(&d(), &Defaults::changed);
    Tabs::setPinned(Tab::Mirror, true);
    Tabs::setPinned(Tab::Calendar, true);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(d().snapshot(), before);
}

TEST_F(TabLists, UnpinningMakesImplicitFavouritesExplicit) {
    Tabs::setPinned(Tab::Mixer, false);
    EXPECT_TRUE(d().boolValue("favorites.enabled"));
    for (Tab t : Tabs::allCases()) {
        SCOPED_TRACE(Tabs::rawName(t).toStdString());
        const QString key = "fav." + Tabs::rawName(t);
        if (t == Tab::AllTools) EXPECT_FALSE(d().contains(key));
        else if (t == Tab::Mixer) EXPECT_FALSE(d().boolValue(key));
        else EXPECT_TRUE(d().boolValue(key));
    }
    QStringList expected = catalogueWith(Tabs::defaultOrderText().split(','));
    expected.removeAll("mixer");
    EXPECT_EQ(raws(Tabs::header(Tab::Home)), expected + QStringList{"allTools"});
    EXPECT_TRUE(d().string("tabs.pinRevision").has_value());
}

TEST_F(TabLists, PinningADisabledTabEnablesItAndBumpsTheRevision) {
    d().set("favorites.enabled", true);
    d().set("fav.home", true);
    d().set("tab.stocks", false);
    Tabs::setPinned(Tab::Stocks, true);
    EXPECT_TRUE(d().boolValue("tab.stocks"));
    EXPECT_TRUE(d().boolValue("fav.stocks"));
    EXPECT_EQ(raws(Tabs::header(Tab::Home)), (QStringList{"home", "stocks", "allTools"}));

    const auto first = d().string("tabs.pinRevision");
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(first->isEmpty());
    Tabs::setPinned(Tab::Stocks, true);
    EXPECT_NE(d().string("tabs.pinRevision"), first);

    Tabs::setPinned(Tab::Stocks, false);
    EXPECT_FALSE(d().boolValue("fav.stocks"));
    EXPECT_TRUE(d().boolValue("tab.stocks")); // unpinning leaves the tab enabled
    EXPECT_EQ(raws(Tabs::header(Tab::Home)), (QStringList{"home", "allTools"}));
}
