#include "monitors/BatteryMenu.h"

BatteryMenu& BatteryMenu::shared() {
    static BatteryMenu* instance = new BatteryMenu;
    return *instance;
}

void BatteryMenu::sync() {}
