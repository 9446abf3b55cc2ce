// The focus views as the program lends them: the settings list over the shared model's modes, and
// the Focus tab over the same bindings.
#include "app/SettingsRegistrations.h"
#include "island/TabContent.h"
#include "platform/files/Defaults.h"
#include "settings/DynamicRows.h"
#include "settings/FocusShortcutRows.h"
#include "settings/PickerControl.h"
#include "trackers/FocusTab.h"

#include <gtest/gtest.h>
#include <memory>

TEST(FocusRegistration, SettingsPickersAndTabRowsShareTheBindings) {
    Defaults::shared().clearAllBut({});
    registerSettingsWindow();
    std::unique_ptr<QWidget> view(DynamicRows::make("focusShortcuts", nullptr));
    auto* rows = qobject_cast<FocusShortcutRows*>(view.get());
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->pickers().size(), 2);
    EXPECT_EQ(rows->pickers()[0]->modeKey(), "focus.shortcut.dnd");
    EXPECT_EQ(rows->pickers()[1]->modeKey(), "focus.shortcut.sleep");

    std::unique_ptr<QWidget> tab(TabContent::build(Tab::Focus));
    auto* focus = qobject_cast<FocusTab*>(tab.get());
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->rows().size(), 2);
    focus->rows()[0]->choose("dnd-toggle");
    EXPECT_EQ(rows->pickers()[0]->picker()->value(), "dnd-toggle");
    EXPECT_EQ(focus->rows()[1]->binding(), "None");
}
