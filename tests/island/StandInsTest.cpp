// The header's buttons and its "+" page, now that every feature behind them is built.
#include "island/ExpandedView.h"
#include "island/Header.h"
#include "island/HeaderButton.h"
#include "island/TabStrip.h"
#include "media/Calls.h"
#include "platform/files/Defaults.h"
#include "support/IslandFixture.h"
#include "tools/AddPage.h"
#include "ui/Placeholder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <gtest/gtest.h>

namespace {

using P = PillButton;

class StandInsTest : public IslandTest {
protected:
    StandInsTest() {
        for (const QString& id : {"qr", "scrollShot", "dictation", "palette"}) set("btn." + id, true);
        NotchModel::shared().setHUD(std::nullopt);
        NotchModel::shared().open(Tab::Home);
        model.open(Tab::Home);
        host.resize(3000, 60);
    }
    Header& header() {
        if (!m_header) m_header = new Header(model, &host);
        m_header->setGeometry(0, 14, 3000, Header::kHeight);
        m_header->refresh();
        return *m_header;
    }

    QWidget host;
    Header* m_header = nullptr;
};

} // namespace

// Every header button is built: each carries its own words, and none says it is missing.
TEST_F(StandInsTest, EveryHeaderButtonSaysWhatItDoes) {
    set("cameraGuard", true);
    Header& h = header();
    for (const char* id : {"qr", "scrollShot", "dictation", "palette", "camera", "ports"}) {
        SCOPED_TRACE(id);
        HeaderButton* b = h.button(id);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->help().isEmpty());
        EXPECT_FALSE(b->help().contains("not available")) << b->help().toStdString();
    }
    // An armed guard says so.
    EXPECT_TRUE(h.button("camera")->face().on);
    EXPECT_EQ(h.button("camera")->help(), "Camera Guard armed");
    EXPECT_EQ(PillButtons::title(P::Camera), "Disarm Camera Guard");
    EXPECT_EQ(h.button("ports")->help(), "Ports");
}

TEST_F(StandInsTest, ThePlusPageOpensTheAddPage) {
    ExpandedView panel{model, Calls::shared()};
    panel.resize(684, 420);
    panel.show();
    const QString pinned = Defaults::shared().stringOr("header.pinnedApps", {});
    header().strip()->buttons().last()->click(); // the "+"; the panel follows the same model
    QCoreApplication::processEvents();           // the new body shows on the next turn
    panel.layout()->activate();
    EXPECT_EQ(model.page(), HeaderPage::Add);
    auto* page = qobject_cast<AddPage*>(panel.body());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<Placeholder*>(), nullptr) << "no stand-in any more";
    EXPECT_FALSE(page->tiles(0).isEmpty());
    EXPECT_EQ(page->tiles(1).last()->face().title, "Other…");
    EXPECT_EQ(page->tiles(2).size(), 12);
    EXPECT_EQ(page->tiles(3).size(), 17);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(Defaults::shared().stringOr("header.pinnedApps", {}), pinned);
}
