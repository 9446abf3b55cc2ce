/*
 * Moves the active window into a half or the whole of its screen. The centre of the window's
 * current frame picks the screen, and that screen's visible frame is the area being divided.
 */
#include "desktop/WindowSnap.h"

#include "core/InputGate.h"
#include "platform/x11/WindowControl.h"

#include <QGuiApplication>
#include <QScreen>

namespace WindowSnap {

QRect frame(Zone zone, const QRect& v) {
    switch (zone) {
    case Zone::Left: return QRect(v.x(), v.y(), v.width() / 2, v.height());
    case Zone::Full: return v;
    // The right half takes the odd pixel: at width 1367 the left half is 683 wide and this one
    // 684, so they meet without a gap.
    case Zone::Right: return QRect(v.x() + v.width() / 2, v.y(), v.width() - v.width() / 2, v.height());
    }
    return v;
}

void snap(Zone zone) {
    if (!InputGate::requireAccessibility()) return;
    const std::optional<uint32_t> window = WindowControl::active();
    if (!window) return;
    const std::optional<QRect> now = WindowControl::frame(*window);
    if (!now) return;
    // The screen with the focused window; the primary one when the window is off every screen.
    QScreen* screen = QGuiApplication::screenAt(now->center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    WindowControl::moveResize(*window, frame(zone, WindowControl::visibleFrame(screen->geometry())));
}

} // namespace WindowSnap
