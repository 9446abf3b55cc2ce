#pragma once

class QWidget;

// A ring of up to twelve applications in a panel under the notch. Not built yet: it never shows.
namespace LauncherWheel {
// The wheel's panel while it is shown, else nullptr.
QWidget* panel();
// Shows the wheel when "launcherWheel" is on and none is up.
void show();
void hide();
} // namespace LauncherWheel
