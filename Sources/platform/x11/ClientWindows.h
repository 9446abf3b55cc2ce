#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include <optional>

// Other programs' top-level windows as the window manager stacks them, and hiding our own windows
// for a moment so that our screen grabs leave them out. Rectangles are in device pixels of the root
// window. Without X11 the list is empty.
namespace ClientWindows {

// Frames (decorations included) of the managed windows of other processes, top-most first.
QList<QRect> stacked();

// Our own visible windows made invisible without unmapping them (an empty X11 bounding shape), so
// the window manager and the panel's own state are left alone; `restore` puts the shapes back.
struct Hidden {
    struct Window {
        WId id;
        std::optional<QList<QRect>> shape; // none: the window had no bounding shape
    };
    QList<Window> windows;
};
Hidden hideOwn();
void restore(const Hidden& hidden);

} // namespace ClientWindows
