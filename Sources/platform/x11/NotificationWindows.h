#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <cstdint>

// The notification server's popup windows on the X server: top-level windows (override-redirect
// ones included) and window-manager-framed clients whose type is _NET_WM_WINDOW_TYPE_NOTIFICATION.
// Without X11 there are none and nothing moves.
namespace NotificationWindows {

struct Window {
    uint32_t id = 0;
    QRect frame; // root coordinates, device pixels
};

QList<Window> list();
// Moves the window's top-left corner to the root point (device pixels).
void move(uint32_t id, const QPoint& topLeft);

} // namespace NotificationWindows
