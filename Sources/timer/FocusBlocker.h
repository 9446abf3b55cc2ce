#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <functional>
#include <optional>

class ActiveWindowWatch;
class Countdown;
class Defaults;
class NotchModel;
class QWidget;

// Hides the applications listed in "focus.blockedApps" when they come forward while a focus phase
// of the countdown runs: all their top-level windows are minimised (never closed) and the island
// says so. Applications already in front when the phase began are left until their next
// activation. Activations are followed on X11 only.
namespace FocusBlocker {

// The application that was activated, as the running-application list names it.
struct App {
    std::optional<QString> bundleID;
    QString name;
    QList<WId> windows;
};

// Whether the blocker acts at all now: switched on, and a focus phase running (a paused focus
// phase, a break and a plain timer never block).
bool active(const Defaults& defaults, const Countdown& countdown);
// Whether the activated application is to be hidden now.
bool blocks(const Defaults& defaults, const Countdown& countdown, const std::optional<App>& app);
// "<Name> hidden during focus", "App" for an application without a name.
QString hiddenText(const QString& name);
// "1 app blocked while focusing", "3 apps blocked while focusing".
QString blockedText(int count);

// One activation: hides a blocked application with `hide` and shows the island's message. True
// when it was hidden.
bool handle(const std::optional<App>& app, const std::function<bool(const QList<WId>&)>& hide, NotchModel& island,
            const Defaults& defaults, const Countdown& countdown);

// Follows the watch's activations for the life of the process; the application behind each is
// looked up off the main thread.
void start(ActiveWindowWatch& watch);

// Adds the desktop-entry ids to the block list (as bundle identifiers, without duplicates) and
// shows how many were chosen. Nothing is stored or shown for an empty choice.
void add(const QStringList& desktopIDs, NotchModel& island, Defaults& defaults);
// Lets the user pick applications and adds them; a cancelled picker changes nothing. Waits for
// the picker.
void choose(QWidget* parent = nullptr);

} // namespace FocusBlocker
