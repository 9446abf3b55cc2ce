// What the program lends the settings rows: the About header and tab order live rows, and hooks
// that reach the real global shortcuts.
#include "app/SettingsControlsRegistrations.h"
#include "app/HotKeys.h"
#include "platform/files/Defaults.h"
#include "settings/AboutHeader.h"
#include "settings/DynamicRows.h"
#include "settings/SettingsData.h"
#include "settings/SettingsHooks.h"
#include "settings/TabOrderRows.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

// Registers the defaults and the controls first, then builds two rows by id and checks each by its
// concrete type, and last drives the shortcut hooks and reads a counter.
TEST(SettingsControlsRegistrations, TheLiveRowsAndTheShortcutHooksAreLent) {
    registerSettingDefaults();
    registerSettingsControls();
    std::unique_ptr<QWidget> about(DynamicRows::make("aboutHeader", nullptr));
    auto* header = qobject_cast<AboutHeader*>(about.get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->name()->text(), "Lumbra");
    EXPECT_TRUE(header->version()->text().startsWith("Version "));
    EXPECT_EQ(header->icon()->width(), AboutHeader::kIconSize);
    std::unique_ptr<QWidget> order(DynamicRows::make("tabOrder", nullptr));
    EXPECT_NE(qobject_cast<TabOrderRows*>(order.get()), nullptr);

    // The count is static, so it is compared with its own earlier value; release and reload
    // together must add exactly one.
    const int before = HotKeys::reloadCount();
    SettingsHooks::releaseHotKeys();
    SettingsHooks::reloadHotKeys();
    EXPECT_EQ(HotKeys::reloadCount(), before + 1);
    // The hooks are static too: an empty set replaces them, so they don't outlast this test.
    SettingsHooks::install({});
}
