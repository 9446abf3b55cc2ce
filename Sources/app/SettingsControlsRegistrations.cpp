#include "app/SettingsControlsRegistrations.h"

#include "app/AppDelegate.h"
#include "app/HotKeys.h"
#include "settings/AboutHeader.h"
#include "settings/DynamicRows.h"
#include "settings/SettingsHooks.h"
#include "settings/TabOrderRows.h"

void registerSettingsControls() {
    SettingsHooks::install({
        [] { HotKeys::reload(); },
        [] { HotKeys::release(); },
        [] { AppDelegate::delegate().place(); },
    });
    DynamicRows::add(QStringLiteral("aboutHeader"), [](QWidget* parent) { return new AboutHeader(parent); });
    DynamicRows::add(QStringLiteral("tabOrder"), [](QWidget* parent) { return new TabOrderRows(parent); });
}
