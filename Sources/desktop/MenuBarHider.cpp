#include "desktop/MenuBarHider.h"

MenuBarHider& MenuBarHider::shared() {
    static MenuBarHider* instance = new MenuBarHider;
    return *instance;
}

void MenuBarHider::sync() {}
