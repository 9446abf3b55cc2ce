#pragma once

#include <QList>
#include <QRect>

#include <cstdint>
#include <optional>

// Other programs' windows moved and sized through the window manager (EWMH). Rectangles are frames
// (decorations included) in root-window pixels. Without X11 every call finds nothing.
namespace WindowControl {

// The window manager's active window; none without one, when it is one of ours, or without X11.
std::optional<uint32_t> active();
// The user's window (one the window manager lists) shown at that root point, top-most; none over
// the desktop, over one of ours, or without X11. Asked at a press, it names the window the press
// is on before the window manager has focused it.
std::optional<uint32_t> at(QPoint point);
// The window's frame: its client area in root coordinates grown by _NET_FRAME_EXTENTS.
std::optional<QRect> frame(uint32_t window);
// Leaves maximised and full-screen states, then asks the window manager to give the window this
// frame. False when the request could not be sent.
bool moveResize(uint32_t window, const QRect& frame);

// A dock's reserved edges (_NET_WM_STRUT_PARTIAL: widths from the root's edges and the spans
// along them).
struct Strut {
    int left = 0, right = 0, top = 0, bottom = 0;
    int leftStart = 0, leftEnd = 0, rightStart = 0, rightEnd = 0;
    int topStart = 0, topEnd = 0, bottomStart = 0, bottomEnd = 0;
};
// The part of `screen` that the struts leave free; `root` is the size of the whole root window.
QRect visibleFrame(const QRect& screen, const QList<Strut>& struts, const QSize& root);
// The same with the struts of the windows mapped now; the screen itself without X11.
QRect visibleFrame(const QRect& screen);

} // namespace WindowControl
