#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGui/qwindowdefs.h>

#include <optional>

class QWidget;

// The window a screen locker hands its saver module (its id in XSCREENSAVER_WINDOW): the saver
// draws inside it, as a child window of ours that fills it.
namespace SaverWindow {

// The id the text names, decimal or "0x" hexadecimal; none for anything else.
std::optional<WId> parseId(const QString& text);
// The window's size on the X server; none when there is no such window (or no X11).
std::optional<QSize> size(WId window);
// Where it is on the root window, in device pixels; none when it is not there.
std::optional<QRect> onRoot(WId window);
// Makes `widget` a child of the foreign window, at its top-left corner and of its size, and
// shows it. False when the window is not there.
bool embed(QWidget* widget, WId window);

} // namespace SaverWindow
