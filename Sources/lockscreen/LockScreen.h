#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
class ScreenLock;

// The overlay over the lock screen: a copy of the pill hanging from the notch and a band of cards
// across the notch screen, built when the screen locks and removed when it unlocks; and a
// full-screen preview of that layout for placing the band without locking.
namespace LockScreen {

// Follows locking and unlocking; shows the overlay at once when the screen is already locked.
void start();
// The same over one screen-lock source, with the reading of whether the session is locked now.
void follow(ScreenLock& lock, std::function<bool()> lockedNow);

// Builds the overlay on the notch screen (removing an earlier one first) and reloads the agenda.
void locked();
// Removes the overlay's windows.
void unlocked();
// The overlay's windows: the pill's first, then the band's; empty while unlocked.
QList<QWidget*> windows();

// The band of cards on a screen, in the screen's own coordinates (y downwards): 150 high, the
// screen's width, its top from 42 % of the height (vPos 0) down to 72 % less 150 (vPos 100).
QRectF band(const QRectF& screen, double vPos);
// The same in whole pixels: its top rounded, still exactly 150 high.
QRect bandPixels(const QRectF& screen, double vPos);
// The pill: the notch's width and 96 more, its height, centred at the screen's top edge.
QRectF pill(const QRectF& screen, const QSizeF& notch);
// Where the overlay's windows go on a screen with that notch, as the settings say now: the pill only
// with "lockScreen.showPill" and "lockScreen.island", the band only with "lockScreen.widgets".
struct Placement {
    std::optional<QRect> pill;
    std::optional<QRect> band;
};
Placement placement(const QRectF& screen, const QSizeF& notch);
// "lockScreen.vPos" as the band uses it: within 0–100, 35 for a value that is no finite number.
double vPos(const QVariant& stored);
double vPos();

// The layout preview on the main screen; one at a time, so a second call replaces the first.
void showPreview();
// The preview while it is shown, else nullptr.
QWidget* preview();

} // namespace LockScreen

// The private window-server space that would lift the overlay above the lock screen. X11 has no
// such spaces: both ids are 0, and the overlay's windows stay where the window system puts them.
namespace LockSpace {
int32_t cid();
uint64_t space();
} // namespace LockSpace
