#pragma once

#include "platform/x11/TranslucentWindow.h"

#include <QWidget>

// Windows that stand above everything else, the screen saver's level: on X11 override-redirect,
// so no window manager frames, moves or hides them and they show on every desktop, kept on top,
// without a shadow and out of the taskbar. Clear areas show what lies beneath with a compositor;
// without one the window is cut to what it draws.
namespace OverlayWindow {

inline constexpr Qt::WindowFlags kFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                          Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint;

// Gives a top-level window that form, before its native window exists. `drawn` is what it draws,
// in its own coordinates (all of it without one).
void prepare(QWidget* window, TranslucentWindow::Drawn drawn = {});
// Lets clicks outside `region` (the window's own logical coordinates) reach the windows below;
// nothing off X11 or before the native window exists.
void setInputRegion(QWidget* window, const QRegion& region);
// Whether the server holds the window as override-redirect (false off X11).
bool overrideRedirect(WId window);

} // namespace OverlayWindow
