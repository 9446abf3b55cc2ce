// The header row against the registered settings: which buttons sit in the row and which in More
// Actions, the tab strip's variants, lit states, and what it looks like.
#include "island/Header.h"
#include "core/Motion.h"
#include "island/BatteryCapsule.h"
#include "island/HeaderButton.h"
#include "island/MoreActions.h"
#include "island/TabStrip.h"
#include "platform/apps/AppIndex.h"
#include "platform/files/Defaults.h"
#include "support/IslandFixture.h"
#include "support/TestFiles.h"
#include "tools/PinnedApps.h"
#include "ui/HoverCard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using P = PillButton;

class HeaderTest : public IslandTest {
protected:
    HeaderTest() {
        model.open(Tab::Home);
        host.resize(780, 60);
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, Qt::black);
        host.setPalette(pal);
    }
    Header& header(int width) {
        if (!m_header) m_header = new Header(model, &host);
        m_header->setGeometry(0, 14, width, Header::kHeight);
        m_header->refresh();
        return *m_header;
    }
    // Saves the row for a look when LUMBRA_SNAPSHOT_DIR names a folder.
    void snapshot(const char* name) {
        const QByteArray dir = qgetenv("LUMBRA_SNAPSHOT_DIR");
        if (dir.isEmpty()) return;
        host.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
    QWidget host;
    Header* m_header = nullptr;
};

} // namespace

TEST_F(HeaderTest, DefaultSwitchesSplitBetweenRowAndMoreActions) {
    // The registered tabs give a strip of its own size; the worked example needs n = 13.
    Header& h = header(780);
    const HeaderBudget b = h.budget(780);
    const int fit = b.fit();
    const QList<PillButton> all = Header::candidates();
    EXPECT_EQ(all, (QList<PillButton>{P::IdentifySong, P::Stats, P::Ports, P::Volume, P::Caffeine, P::CleanKeyboard,
                                      P::Camera}));
    EXPECT_EQ(h.rowButtons(), all.mid(0, fit));
    EXPECT_EQ(h.overflow(), all.mid(fit));
    QStringList expected;
    for (PillButton p : h.rowButtons()) expected << PillButtons::id(p);
    expected << "more"
             << "pin"
             << "privacy"
             << "lock";
    EXPECT_EQ(h.capsuleIds(), expected);
    EXPECT_EQ(static_cast<MoreActions*>(h.button("more"))->overflow(), h.overflow());
    snapshot("header-default");
}

TEST_F(HeaderTest, SwitchesAndMinimalLayoutRemoveButtonsFromBoth) {
    set("btn.camera", false);
    set("btn.qr", true);
    Header& h = header(2000);
    EXPECT_FALSE(h.rowButtons().contains(P::Camera));
    EXPECT_FALSE(h.overflow().contains(P::Camera));
    EXPECT_TRUE(h.rowButtons().contains(P::Qr));

    set("minimal.enabled", true);
    h.refresh();
    // Minimal Layout keeps caffeine, cleanKeyboard, pin, lock and the battery.
    EXPECT_EQ(h.rowButtons(), (QList<PillButton>{P::Caffeine, P::CleanKeyboard}));
    EXPECT_TRUE(h.overflow().isEmpty());
    EXPECT_EQ(h.capsuleIds(), (QStringList{"caffeine", "cleanKeyboard", "more", "pin", "lock"}));
    EXPECT_FALSE(h.battery()->isHidden());
}

TEST_F(HeaderTest, NarrowHeaderKeepsMoreActionsPinPrivacyAndLock) {
    Header& h = header(300);
    EXPECT_TRUE(h.rowButtons().isEmpty());
    EXPECT_EQ(h.overflow(), Header::candidates());
    EXPECT_EQ(h.capsuleIds(), (QStringList{"more", "pin", "privacy", "lock"}));
    // The strip has dropped every title.
    EXPECT_EQ(h.strip()->mode(), "None");
    EXPECT_TRUE(h.strip()->labeledTabs().isEmpty());
}

// Whatever the panel's width (the clipboard tab's is the narrowest), the tab strip and the battery
// capsule never overlap: in a row too narrow for both the capsule gives way, and it comes back as
// soon as there is room.
TEST_F(HeaderTest, TheBatteryCapsuleNeverCoversTheStrip) {
    struct Case {
        int width;
        bool battery;
    } cases[] = {{368, false}, {620, true}, {802, true}, {1200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Header& h = header(c.width);
        const QRect strip = h.strip()->geometry();
        EXPECT_LE(strip.right(), c.width - 1);
        if (c.battery) {
            ASSERT_FALSE(h.battery()->isHidden());
            EXPECT_LT(strip.right(), h.battery()->geometry().left()) << "the strip runs under the battery";
        } else {
            EXPECT_TRUE(h.battery()->isHidden());
        }
        for (QWidget* w : h.findChildren<QWidget*>())
            if (w->parentWidget() == &h && w != h.strip() && w->isVisibleTo(&h) && w->width() > 0)
                EXPECT_FALSE(w->geometry().intersects(strip)) << w->metaObject()->className();
    }
}

TEST_F(HeaderTest, TabStripVariantsAndSelection) {
    set("header.tabLabels", "All Tabs");
    Header& h = header(3000);
    EXPECT_EQ(h.strip()->mode(), "All Tabs");
    EXPECT_EQ(h.strip()->labeledTabs(), h.strip()->tabs());

    // Narrower: only the selected tab's title; narrower still: none.
    const int selectedOnly = h.strip()->widthFor("Selected Tab");
    const int all = h.strip()->widthFor("All Tabs");
    ASSERT_LT(selectedOnly, all);
    const int rest = 3000 - h.strip()->x() - h.strip()->width(); // what the row keeps beside the strip
    header(3000 - (all - selectedOnly) - rest + 200);
    EXPECT_EQ(h.strip()->mode(), "Selected Tab");
    EXPECT_EQ(h.strip()->labeledTabs(), QList<Tab>{Tab::Home});

    // While a page shows no tab is selected or labelled.
    model.show(HeaderPage::Battery);
    h.refresh();
    EXPECT_EQ(h.strip()->selectedTab(), std::nullopt);
    EXPECT_TRUE(h.strip()->labeledTabs().isEmpty() || h.strip()->mode() == "All Tabs");
}

TEST_F(HeaderTest, BesideTheNotchNoTitlesAndAGap) {
    set("header.besideNotch", true);
    Header& h = header(1200);
    EXPECT_TRUE(h.strip()->labeledTabs().isEmpty());
    EXPECT_EQ(h.notchGap().width(), int(model.notch().width()) + 8);
    EXPECT_GE(h.notchGap().left(), h.strip()->geometry().right() + 4);
    EXPECT_LE(h.notchGap().right(), h.battery()->geometry().left() - 4);
    snapshot("header-beside");
}

TEST_F(HeaderTest, PinnedAppsGetASeparatorAndButtons) {
    Header& h = header(1200);
    const qsizetype plain = h.strip()->buttons().size();
    set("header.pinnedApps", "org.example.Missing,,another.App");
    h.refresh();
    EXPECT_EQ(h.strip()->pins(), (QStringList{"org.example.Missing", "another.App"}));
    const QList<QAbstractButton*> buttons = h.strip()->buttons();
    ASSERT_EQ(buttons.size(), plain + 2);
    // An application nobody has is named by its id.
    EXPECT_EQ(buttons.at(plain - 1)->toolTip(), "org.example.Missing");
    EXPECT_EQ(buttons.last()->toolTip(), "Pin apps and add widgets");
    snapshot("header-pins");
}

TEST_F(HeaderTest, PinnedAppsFollowTheApplicationIndex) {
    const QString folder = qEnvironmentVariable("HOME") + "/system/applications/";
    qputenv("XDG_DATA_DIRS", (qEnvironmentVariable("HOME") + "/system").toUtf8());
    writeFile(folder + "org.example.Editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n");
    AppIndex::shared().start();
    ASSERT_TRUE(QTest::qWaitFor([] { return AppIndex::shared().ready(); }, 10000));
    set("header.pinnedApps", "org.example.Editor,org.example.Later");
    Header& h = header(1200);
    const qsizetype plain = h.strip()->buttons().size() - 1;
    EXPECT_EQ(h.strip()->pins(), QStringList{"org.example.Editor"});
    EXPECT_EQ(h.strip()->buttons().at(plain - 1)->toolTip(), "Editor");
    // Installed later: the header follows without being asked.
    writeFile(folder + "org.example.Later.desktop", "[Desktop Entry]\nType=Application\nName=Later\nExec=true\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.strip()->pins().size() == 2; }, 10000));
    EXPECT_EQ(h.strip()->buttons().at(plain)->toolTip(), "Later");
    EXPECT_EQ(h.budget(1200).stripItems, int(Tabs::header(model.tab()).size()) + 3);
}

TEST_F(HeaderTest, LitStatesFollowPagesAndPin) {
    set("btn.qr", false);
    Header& h = header(3000);
    EXPECT_FALSE(h.button("stats")->face().on);
    model.show(HeaderPage::Stats);
    h.refresh();
    EXPECT_TRUE(h.button("stats")->face().on);
    EXPECT_FALSE(h.button("ports")->face().on);
    model.setPinned(true);
    h.refresh();
    EXPECT_EQ(h.button("pin")->face().icon, "pin.fill");
    EXPECT_TRUE(h.button("pin")->face().on);
    snapshot("header-stats-page");
}

TEST_F(HeaderTest, ChangesRenderAtTheEndOfTheTurn) {
    Header& h = header(3000);
    ASSERT_TRUE(h.capsuleIds().contains("lock"));
    set("btn.lock", false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(h.capsuleIds().contains("lock"));
    EXPECT_TRUE(h.button("lock")->isHidden());
}

// A click on the statistics button opens its page, which says all the hover card did: the card goes.
TEST_F(HeaderTest, TheStatisticsCardLeavesWhenItsPageOpens) {
    HoverCard::registerContent("stats", [](QWidget* parent) { return new QLabel("stats", parent); });
    Motion::setSettleAtOnce(true);
    host.resize(3000, 600);
    Header& h = header(3000);
    host.show();
    HeaderButton* stats = h.button("stats");
    HoverCard* card = nullptr;
    for (HoverCard* c : stats->findChildren<HoverCard*>())
        if (c != stats->label()) card = c;
    ASSERT_NE(card, nullptr);
    card->setOverAnchor(true);
    time.clock.advance(2);
    ASSERT_TRUE(card->shown());
    ASSERT_NE(card->card(), nullptr);
    stats->click();
    EXPECT_FALSE(card->shown());
    EXPECT_EQ(card->card(), nullptr);
    time.clock.advance(5);
    EXPECT_FALSE(card->shown());
    HoverCard::registerContent("stats", {});
    Motion::setSettleAtOnce(false);
}

TEST_F(HeaderTest, HoverLabelHangsUnderTheLockButton) {
    Motion::setSettleAtOnce(true);
    host.resize(900, 90);
    Header& h = header(900);
    host.show();
    HeaderButton* lock = h.button("lock");
    lock->label()->setOverAnchor(true);
    time.clock.advance(HeaderButton::kLabelDelay);
    ASSERT_NE(lock->label()->card(), nullptr);
    EXPECT_TRUE(lock->label()->card()->isVisible());
    snapshot("header-hover-label");
    Motion::setSettleAtOnce(false);
}
