#include "core/Tab.h"

#include "platform/files/Defaults.h"

#include <QHash>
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

// What the rest of the program relies on in the catalogue: raw names and titles identify a tab
// (lists store the one, the default-tab setting and usage counts the other), every tab has a
// symbol, and each tab but All Tools is off until its own switch turns it on.
TEST(Tab, CatalogueNamesIdentifyTheTabAndEachTabHasItsSwitch) {
    // The two tabs that follow a feature's switch rather than a "tab." key.
    const QHash<Tab, QStringList> ownSwitches = {
        {Tab::Activity, {"activity.enabled"}},
        {Tab::Notifications, {"notifications.mirror", "calls.imessage"}},
    };
    const QList<Tab> all = Tabs::allCases();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.last(), Tab::AllTools) << "the catalogue ends with All Tools";
    QSet<Tab> tabs;
    QSet<QString> names, titles;
    for (Tab t : all) {
        const QString raw = Tabs::rawName(t);
        SCOPED_TRACE(raw.toStdString());
        tabs.insert(t);
        names.insert(raw);
        titles.insert(Tabs::title(t));
        EXPECT_EQ(Tabs::fromRaw(raw), t);
        EXPECT_FALSE(Tabs::title(t).isEmpty());
        EXPECT_FALSE(Tabs::icon(t).isEmpty());

        const bool always = t == Tab::AllTools;
        const QString tabKey = "tab." + raw;
        const QStringList enablers = always ? QStringList() : ownSwitches.value(t, {tabKey});
        EXPECT_EQ(Tabs::enabled(t), always) << "off until switched on";
        d().set(tabKey, true);
        EXPECT_EQ(Tabs::enabled(t), always || enablers.contains(tabKey));
        d().remove(tabKey);
        for (const QString& key : enablers) {
            SCOPED_TRACE(key.toStdString());
            d().set(key, true);
            EXPECT_TRUE(Tabs::enabled(t));
            d().set(key, false);
            EXPECT_FALSE(Tabs::enabled(t));
        }
    }
    EXPECT_EQ(tabs.size(), all.size());
    EXPECT_EQ(names.size(), all.size()) << "raw names are unique";
    EXPECT_EQ(titles.size(), all.size()) << "titles are unique";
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
        if (t == Tab::AllTools)
            EXPECT_FALSE(d().contains(key));
        else if (t == Tab::Mixer)
            EXPECT_FALSE(d().boolValue(key));
        else
            EXPECT_TRUE(d().boolValue(key));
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
