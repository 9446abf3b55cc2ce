// The Quick Search and Rolleo panes' live rows as the program lends them: each id makes its row,
// and the engine rows work on the quick-search tab's own shared model.
#include "app/SettingsRegistrations.h"
#include "platform/files/Defaults.h"
#include "quicktools/search/Engines.h"
#include "settings/DynamicRows.h"
#include "settings/EngineRows.h"
#include "settings/RolleoScriptRow.h"
#include "settings/RowHeader.h"
#include "support/OffMain.h"
#include "ui/IslandButton.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

TEST(QuickToolRowsRegistration, EngineRowsAndTheScriptRowWorkOnTheSharedModels) {
    registerSettingsWindow();
    std::unique_ptr<QWidget> add(DynamicRows::make("addEngine", nullptr));
    EXPECT_NE(qobject_cast<AddEngineRow*>(add.get()), nullptr);
    std::unique_ptr<QWidget> script(DynamicRows::make("rolleoScript", nullptr));
    EXPECT_NE(qobject_cast<RolleoScriptRow*>(script.get()), nullptr);

    std::unique_ptr<QWidget> examplesView(DynamicRows::make("exampleEngines", nullptr));
    std::unique_ptr<QWidget> ownView(DynamicRows::make("engines", nullptr));
    std::unique_ptr<QWidget> builtInView(DynamicRows::make("builtInEngines", nullptr));
    auto* examples = qobject_cast<EngineRows*>(examplesView.get());
    auto* own = qobject_cast<EngineRows*>(ownView.get());
    ASSERT_NE(examples, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(qobject_cast<EngineRows*>(builtInView.get()), nullptr);
    EXPECT_EQ(qobject_cast<EngineRows*>(builtInView.get())->rows().size(), Engines::builtIn().size());
    ASSERT_EQ(examples->rows().size(), Engines::examples().size());

    // "Use" on Stack Overflow copies it into the tab's engines, with its keyword.
    auto* use = qobject_cast<IslandButton*>(examples->rows()[1]->findChild<RowHeader*>()->trailing());
    ASSERT_NE(use, nullptr);
    QTest::mouseClick(use, Qt::LeftButton);
    settleQueued();
    ASSERT_EQ(Engines::shared().custom().size(), 1);
    EXPECT_EQ(Engines::shared().custom()[0].name, "Stack Overflow");
    EXPECT_EQ(Engines::shared().target("so qt")->url.host(), "stackoverflow.com");
    ASSERT_EQ(own->rows().size(), 1);
    Engines::shared().remove({"Stack Overflow", "", ""});
    settleQueued();
    EXPECT_TRUE(Engines::shared().custom().isEmpty());
}
