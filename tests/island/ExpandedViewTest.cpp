/*
 * Drives an ExpandedView through its model, the shared Calls and the settings, then reads back
 * which widget fills the body, where a call bar lands in the layout and what margins are kept. The
 * fixture opens the Notes tab and shows the panel before each test. After a change, settle() has
 * to run before a test can rely on replaced widgets being gone or on measured geometry.
 */
#include "island/ExpandedView.h"

#include "core/Motion.h"
#include "island/BatteryPage.h"
#include "island/Header.h"
#include "island/StatsPage.h"
#include "island/TabContent.h"
#include "media/CallBar.h"
#include "support/IslandFixture.h"

#include <QCoreApplication>
#include <QLayout>

namespace {

class ExpandedViewTest : public IslandTest {
protected:
    ExpandedViewTest() {
        model.open(Tab::Notes);
        panel.resize(684, 420);
        panel.show();
    }
    // deleteLater() only posts an event and no event loop runs here, so the deletions are
    // delivered by hand. The layout is activated after that, so that it is computed without the
    // removed widgets.
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        panel.layout()->activate();
    }
    QMargins margins() const { return panel.layout()->contentsMargins(); }

    ExpandedView panel{model, Calls::shared()};
};

} // namespace

TEST_F(ExpandedViewTest, PagesReplaceTheTabBodyAndGiveItBack) {
    auto* tab = qobject_cast<TabContent*>(panel.body());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->tab(), Tab::Notes);
    Header* header = panel.header();

    model.show(HeaderPage::Stats);
    settle();
    EXPECT_NE(qobject_cast<StatsPage*>(panel.body()), nullptr);
    model.show(HeaderPage::Battery);
    EXPECT_NE(qobject_cast<BatteryPage*>(panel.body()), nullptr);
    model.show(HeaderPage::Battery); // the same page again closes it
    settle();
    tab = qobject_cast<TabContent*>(panel.body());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->tab(), Tab::Notes);
    EXPECT_EQ(panel.header(), header); // the header stays

    // Another tab is a new view; the same tab keeps its view.
    QPointer<QWidget> before = panel.body();
    model.select(Tab::Notes);
    EXPECT_EQ(panel.body(), before.data());
    model.select(Tab::Calendar);
    settle();
    // A QPointer clears itself when its object is destroyed, so this shows the old view was
    // deleted and not merely hidden.
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(qobject_cast<TabContent*>(panel.body())->tab(), Tab::Calendar);
}

TEST_F(ExpandedViewTest, ACallBarComesBetweenTheHeaderAndTheBody) {
    EXPECT_EQ(panel.callBar(), nullptr);
    make(Busy::Call);
    ASSERT_NE(panel.callBar(), nullptr);
    auto* layout = static_cast<QVBoxLayout*>(panel.layout());
    EXPECT_EQ(layout->indexOf(panel.header()), 0);
    EXPECT_EQ(layout->indexOf(panel.callBar()), 1);
    EXPECT_EQ(layout->indexOf(panel.body()), 2);
    EXPECT_EQ(layout->spacing(), 14);
    Calls::shared().setActive(std::nullopt);
    settle();
    EXPECT_EQ(panel.callBar(), nullptr);
    // With the bar gone the body moves up from index 2 to 1; no empty slot stays behind.
    EXPECT_EQ(layout->indexOf(panel.body()), 1);
}

TEST_F(ExpandedViewTest, Paddings) {
    EXPECT_EQ(margins(), QMargins(32, int(model.notch().height()) + 8, 32, 0));
    // The bottom padding is room left below the body...
    settle();
    // QRect::bottom() is top + height - 1, hence the + 1 to get the real lower edge.
    EXPECT_EQ(panel.body()->geometry().bottom() + 1, panel.height() - 22);
    // ...which a body that needs more height reaches into rather than being cut off.
    panel.body()->setMinimumHeight(panel.body()->height() + 15);
    settle();
    // The 15 px of extra minimum height come out of the 22 px of room: 22 - 15 = 7.
    EXPECT_EQ(panel.body()->geometry().bottom() + 1, panel.height() - 7);
    panel.body()->setMinimumHeight(0);
    set("header.besideNotch", true);
    EXPECT_EQ(margins().top(), 6);
    set("minimal.enabled", true);
    set("minimal.scale", 65.0);
    EXPECT_DOUBLE_EQ(NotchModel::panelScale(), 0.65);
    EXPECT_EQ(margins().left(), 49); // 32 / 0.65, so 32 once scaled
    set("minimal.scale", 20.0);
    // A setting of 20 gives 0.5 and not 0.2, so the scale has a lower limit.
    EXPECT_DOUBLE_EQ(NotchModel::panelScale(), 0.5);
    set("minimal.enabled", false);
    // The scale setting is still 20 here, but it counts only while minimal is enabled.
    EXPECT_DOUBLE_EQ(NotchModel::panelScale(), 1);
}
