#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWindow>

#include <optional>

// The regular running applications: processes that own a top-level window the window manager lists
// in _NET_CLIENT_LIST and shows in its taskbar, one entry per process, named and iconed by the
// application's desktop entry. Without X11 every list is empty and nothing can be activated.
//
// Threads: every call is safe on any thread (a private X connection behind a lock). The listing
// calls read desktop entries the first time they run and again after an application folder
// changed, and block on the X server's replies: run them off the main thread. activate only
// sends one message.
namespace RunningApps {

struct App {
    qint64 pid = 0;
    std::optional<QString> bundleID; // the alias table's identifier, else the most specific Linux name
    QString name;                    // the desktop entry's Name, else the WM_CLASS class
    QString iconName;                // the desktop entry's Icon: a theme icon name or a file path; may be empty
    QList<WId> windows;              // most recently raised first
};

// In the window manager's order (by each process's first window in _NET_CLIENT_LIST).
QList<App> list();
std::optional<App> withPid(qint64 pid);
std::optional<App> firstWithBundleID(const QString& bundleID);
// The application of _NET_ACTIVE_WINDOW, when it is a regular one.
std::optional<App> frontmost();
// Asks the window manager to raise and focus the application's most recent window. False without
// X11 or a window.
bool activate(const App& app);

// The process and its parents (from /proc/<pid>/status), nearest first, stopping before pid 1; at
// most 16 entries. Reads /proc only.
QList<qint64> ancestry(qint64 pid);

// --- pieces, public for tests ---

// What the X server says about one managed window.
struct Window {
    WId id = 0;
    std::optional<qint64> pid; // _NET_WM_PID
    QString machine;           // WM_CLIENT_MACHINE; empty when unset
    QString instance;          // WM_CLASS
    QString windowClass;
    QString gtkID;       // _GTK_APPLICATION_ID
    bool taskbar = true; // not a dock or desktop window, not skipping the taskbar
};
// One entry per local process with a taskbar window, in the order of `clients`; each entry's
// windows ordered top-most first by `stacking` (bottom to top, as _NET_CLIENT_LIST_STACKING).
// Windows without a pid, or with a pid from another host (WM_CLIENT_MACHINE not `host`), have no
// process to name here and are left out. Names are not filled in.
QList<App> group(const QList<Window>& clients, const QList<WId>& stacking, const QString& host);

struct Naming {
    std::optional<QString> bundleID;
    QString name;
    QString iconName;
};
// The application's names from its window and the basename of its executable, through the desktop
// entries of the XDG application folders (cached) and the alias table.
Naming name(const Window& window, const QString& executable);

} // namespace RunningApps
