#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The screen lockers of the desktop, in the order desktops try them: the desktop's own through
// xdg-screensaver, then xsecurelock, light-locker, xfce4-screensaver and i3lock. Each is started
// straight from its program on PATH with a fixed argument list, never through a shell, and let go
// of: a locker must outlive this program.
namespace DesktopLockers {

struct Locker {
    QString name;    // as the user knows it
    QString program; // full path
    QStringList arguments;
    QProcessEnvironment environment;
};

// The known lockers whose program is found on `path` (PATH's form), in order.
QList<Locker> installed(const QString& path);
QList<Locker> installed();
// The saver module handed to an xsecurelock that Lumbra starts: the shipped one beside the
// program, empty when it is missing. The environment's own XSECURELOCK_SAVER wins.
QString saverModule();
// Launches the locker on its own, with no input; false when it could not be started. `pid` gets
// the process started (a command may hand over to a locker of its own).
bool start(const Locker& locker, qint64* pid = nullptr);

} // namespace DesktopLockers
