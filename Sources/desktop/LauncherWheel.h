#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// A ring of up to twelve applications in a round panel under the notch: the launcher's pinned
// applications, then the running ones. A click on an icon brings that application forward or
// launches it; Escape or a click elsewhere closes the wheel.
namespace LauncherWheel {
// The wheel's panel while it is shown, else nullptr.
QWidget* panel();
// Shows the wheel when "launcherWheel" is on and none is up; the list is read off the main thread
// and the panel appears once it is there.
void show();
void hide();
// Where the pinned applications come from (the launcher's list, wired by the application).
void setPinnedApps(std::function<QStringList()> source);
} // namespace LauncherWheel
