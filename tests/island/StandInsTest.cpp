// Controls whose feature is not built yet: each says "<feature> is not available yet" in orange and
// changes nothing, neither a setting nor the island.
#include "core/NamedColor.h"
#include "island/ExpandedView.h"
#include "island/Header.h"
#include "island/HeaderButton.h"
#include "island/MoreActions.h"
#include "island/TabStrip.h"
#include "lockscreen/FaceUnlock.h"
#include "media/Calls.h"
#include "platform/Defaults.h"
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

// The More Actions entry of that title.
std::function<void()> menuAction(const QList<PillButton>& overflow, const QString& title) {
    for (const HeaderMenuEntry& e : MoreActions::entries(overflow))
        if (e.title == title) return e.action;
    return {};
}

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

TEST_F(StandInsTest, EachSaysItIsNotAvailableAndChangesNothing) {
    struct Row {
        const char* name;
        std::function<void()> use;
        QString text;
        QString icon;
    };
    Header& h = header();
    const auto click = [&h](const char* id) {
        return [&h, id] {
            HeaderButton* b = h.button(id);
            ASSERT_NE(b, nullptr) << id;
            b->click();
        };
    };
    const Row rows[] = {
        {"privacy button", click("privacy"), "Privacy Mode is not available yet", "lock.shield"},
        {"scrolling screenshot button", click("scrollShot"), "Scrolling Screenshot is not available yet",
         "arrow.up.and.down.square"},
        {"Pick a Color in More Actions", menuAction({}, "Pick a Color"), "Color Picker is not available yet",
         "eyedropper"},
    };
    NotchModel& shared = NotchModel::shared();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.use);
        shared.setHUD(std::nullopt);
        const QVariantMap stored = Defaults::shared().snapshot();
        const QWidgetList windows = QApplication::topLevelWidgets();

        row.use();
        QCoreApplication::processEvents();

        ASSERT_TRUE(shared.hud());
        EXPECT_EQ(shared.hud()->text, row.text);
        EXPECT_EQ(shared.hud()->icon, row.icon);
        EXPECT_EQ(shared.hud()->tint, NamedColors::color(NamedColor::Orange));
        EXPECT_FALSE(shared.hud()->action);
        EXPECT_EQ(Defaults::shared().snapshot(), stored) << "no setting changed";
        EXPECT_TRUE(shared.isOpen()) << "the panel stays as it was";
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windows.size()) << "no picker or overlay opened";
        EXPECT_FALSE(FaceUnlock::shared().privacy());
    }
    // The message runs out like any other.
    time.clock.advance(3.01);
    EXPECT_FALSE(shared.hud());
}

TEST_F(StandInsTest, MissingButtonsPromiseNothingBeforeTheClick) {
    set("cameraGuard", true);
    Header& h = header();
    for (const char* id : {"privacy", "scrollShot"}) {
        SCOPED_TRACE(id);
        HeaderButton* b = h.button(id);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->face().on);
        EXPECT_TRUE(b->help().endsWith(" is not available yet")) << b->help().toStdString();
    }
    // Built buttons keep their own words: an armed guard says so.
    EXPECT_TRUE(h.button("camera")->face().on);
    EXPECT_EQ(h.button("camera")->help(), "Camera Guard armed");
    EXPECT_EQ(PillButtons::title(P::Camera), "Disarm Camera Guard");
    EXPECT_EQ(h.button("ports")->help(), "Ports");
    EXPECT_FALSE(PillButtons::missing(P::Timer));
}

TEST_F(StandInsTest, ThePlusPageSaysWhatIsMissing) {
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
    const auto* placeholder = page->findChild<Placeholder*>();
    ASSERT_NE(placeholder, nullptr) << "never an empty page";
    EXPECT_EQ(placeholder->text(), "Pinning apps and adding widgets is not available yet");
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_GT(placeholder->height(), int(Placeholder::kCircle));
    EXPECT_EQ(Defaults::shared().stringOr("header.pinnedApps", {}), pinned);
}
