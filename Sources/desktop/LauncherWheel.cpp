#include "desktop/LauncherWheel.h"

namespace LauncherWheel {

QWidget* panel() { return nullptr; }

void show() {}

void hide() {}

} // namespace LauncherWheel
