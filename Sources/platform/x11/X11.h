#pragma once

#include <QList>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWindow>

#include <cstdint>
#include <initializer_list>
#include <optional>

struct xcb_connection_t;
struct xcb_get_property_reply_t;

// The X server, reached through Qt's own connection. Unless the Qt platform is xcb every call
// here does nothing and available() is false; callers report the feature as unavailable.
namespace X11 {

bool available();
// Why the X11 features are off; empty while they are on.
QString unavailableReason();

// Before the application starts on the xcb platform: why no X display can be opened (DISPLAY
// unset, the server refusing), empty when one can or another Qt platform was chosen.
QString displayProblem();

xcb_connection_t* connection();
uint32_t rootWindow();
// The X screen number of the display, as in _NET_WM_CM_S<n>.
int screenNumber();
// Interned once per name.
uint32_t atom(const char* name);

// The 32-bit items of a property reply of the given type (ATOM, CARDINAL, WINDOW); empty for none,
// another type or another format. Works on replies of any connection.
QList<uint32_t> values32(const xcb_get_property_reply_t* reply, uint32_t type);
// The same read of a window's property on the shared connection, at most `max` items.
QList<uint32_t> cardinals(uint32_t window, const char* property, uint32_t type, uint32_t max = 4096);
// Adds the event bits to what the shared connection selects on the root window, keeping what Qt
// and other watchers chose there (flushed).
void selectRootEvents(uint32_t events);
// An EWMH client message about `window` to the window manager through the root window `root` of
// connection `c` (not flushed).
void sendToRoot(xcb_connection_t* c, uint32_t root, uint32_t window, uint32_t type,
                std::initializer_list<uint32_t> data);

// Dock type, above the others, on every desktop, out of the taskbar and pager. Written before the
// window is mapped, so the window manager sees them when it takes the window.
void prepareDockPanel(WId window);
// The same states on a window that keeps its own type (one that takes the keyboard).
void prepareFloatingPanel(WId window);

// Logical rectangles to device pixels, rounded outwards so a shape never falls short of them.
QList<QRect> devicePixels(const QRegion& logical, qreal ratio);

// Shapes in device pixels relative to the window's origin. An empty input list takes no input at
// all; std::nullopt as bounding shape puts the unshaped window back.
void setInputShape(WId window, const QList<QRect>& rects);
void setBoundingShape(WId window, const std::optional<QList<QRect>>& rects);
// Sets the input shape again as it is. A window manager that took the window before it had one
// (openbox follows change notices only) then cuts its frame to match, so clicks beside the shape
// reach the windows below.
void announceInputShape(WId window);
// The shape's rectangles as the server holds them (tests).
QList<QRect> inputShape(WId window);
QList<QRect> boundingShape(WId window);

// Gives a window of the screen's default visual the screen's own colormap instead of the one Qt
// made for it. Colours stay the same on a true-colour screen, but tools that read the screen window
// by window (xwd) treat a window with a colormap of its own apart and copy its whole rectangle,
// shape ignored. Windows of another visual are left alone.
void useDefaultColormap(WId window);
// Whether a window of the default visual has a colormap other than the screen's (tests).
bool hasOwnColormap(WId window);
// The window's depth in bits (32 with an alpha channel); 0 for none.
int depth(WId window);
// Asks compositing managers to draw no shadow of their own for the window (_COMPTON_SHADOW = 0,
// which picom and its forebears read): it draws its own edge, and a shadow would trace its
// whole rectangle.
void declineShadow(WId window);
// On a resize the server keeps what the window shows at its top centre, not its top left: a window
// that grows or shrinks about its centre shows its content in place until it is painted again.
void keepTopCentreOnResize(WId window);
// Asks a compositing manager that blurs (KWin) to blur what lies behind these rectangles of the
// window, in device pixels; none or an empty list asks for no blur.
void setBlurBehind(WId window, const std::optional<QList<QRect>>& rects);
// Whether any pointer button is held down now, wherever the pointer is and whoever grabbed it.
bool pointerButtonHeld();

// The WM_HINTS input field: whether the window manager may give the window the keyboard.
void setAcceptsFocus(WId window, bool accepts);
// Gives the keyboard focus to the window; returns the window that held it (0 for none).
uint32_t takeFocus(WId window);
// Gives the focus back to `previous` while `window` still holds it; a vanished window is ignored.
void returnFocus(WId window, uint32_t previous);

} // namespace X11
