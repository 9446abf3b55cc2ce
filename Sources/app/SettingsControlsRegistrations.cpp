#include "app/SettingsControlsRegistrations.h"

#include "app/AppDelegate.h"
#include "app/HotKeys.h"
#include "settings/AboutHeader.h"
#include "settings/DynamicRows.h"
#include "settings/SettingsHooks.h"
#include "settings/TabOrderRows.h"

void registerSettingsControls() {
    // The tour's hooks join these elsewhere; keep what is installed.
    SettingsHooks::Hooks hooks = SettingsHooks::current();
    hooks.reloadHotKeys = [] { HotKeys::reload(); };
    hooks.releaseHotKeys = [] { HotKeys::release(); };
    hooks.placeNotch = [] { AppDelegate::delegate().place(); };
    SettingsHooks::install(hooks);
    DynamicRows::add(QStringLiteral("aboutHeader"), [](QWidget* parent) { return new AboutHeader(parent); });
    DynamicRows::add(QStringLiteral("tabOrder"), [](QWidget* parent) { return new TabOrderRows(parent); });
}
