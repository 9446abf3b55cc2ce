#pragma once

#include "platform/RunningApps.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// The running applications as the features see them: the now-playing owner lookup, the call bar's
// "Show", the player link and its icon, and the mixer's list of running applications.
namespace Workspace {

// Hands the running-applications facility to those features; once, from the launch sequence.
void install();

// The icon of the first running application with this display name, null when none runs. Main
// thread and cheap: it answers from a listing made off the main thread, and asks for a new one
// when that is more than a second old; a listing that changes an answer repaints the windows.
QImage runningAppIcon(const QString& name);
// Brings the first running application with this display name forward; nothing when none runs.
// Returns at once: the lookup runs off the main thread.
void activateNamed(const QString& name);
// Brings the application forward when it runs, else starts it from its desktop entry. Returns at
// once: the work runs off the main thread.
void open(const QString& bundleID);

namespace Testing {
// Where the listings come from (RunningApps::list unless set); also forgets the last listing.
void setSource(std::function<QList<RunningApps::App>()> source);
// How an application is activated (RunningApps::activate unless set).
void setActivator(std::function<bool(const RunningApps::App&)> activate);
} // namespace Testing

} // namespace Workspace
