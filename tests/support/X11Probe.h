#pragma once

#include "platform/x11/X11.h"
#include "support/XvfbSession.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>

// Inside an X11 peer test's child: skips unless a parent started it, and with the note the parent
// reads when Qt is not on X11.
#define LUMBRA_REQUIRE_X11_CHILD()                                                                                     \
    do {                                                                                                               \
        LUMBRA_ONLY_IN_X11_CHILD();                                                                                    \
        if (!X11::available()) {                                                                                       \
            std::printf("LUMBRA-SKIP: %s\n", qPrintable(X11::unavailableReason()));                                    \
            return;                                                                                                    \
        }                                                                                                              \
    } while (0)

// A second X client on its own connection, for peer tests run inside an X session: another
// program's plain window beneath ours, what the screen shows, and what the server holds about our
// windows.
class X11Probe {
public:
    X11Probe();
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;
    bool ok() const { return !xcb_connection_has_error(c); }

    xcb_atom_t atom(const char* name);

    // An undecorated window of one colour where asked, taking button presses (`window`).
    // `desktop` makes it the desktop's own window, which the window manager keeps below all others.
    void create(QRect r, QRgb colour = qRgb(255, 255, 255), bool desktop = false);
    // Another program's window of one colour under all of ours (`kDesktop`); false when it did not
    // come there. Short of the screen's height: openbox lifts an undecorated window as large as the
    // screen above the windows kept on top, as if it were full-screen.
    static constexpr QRect kDesktop{0, 0, 1920, 1040};
    bool coverDesktop(QRgb colour, bool desktop = false);

    bool viewable(xcb_window_t w);

    QRect rootGeometry(xcb_window_t w);
    QList<uint32_t> cardinals(xcb_window_t w, const char* property, xcb_atom_t type);
    // The window's depth (32 for an alpha channel) and whether it has the screen's default colormap.
    int depth(xcb_window_t w);
    bool defaultColormap(xcb_window_t w);

    // What the screen shows in a rectangle of the root window.
    QImage grab(QRect r);
    QRgb pixel(QPoint p) { return grab(QRect(p, QSize(1, 1))).pixel(0, 0); }

    // Button presses on the probe window, collected while Qt's loop keeps running.
    int presses(int waitMs);

    // Plays a compositing manager: owns _NET_WM_CM_S0 and announces it, or goes away.
    void becomeCompositor();
    void stopCompositor();

    xcb_connection_t* c;
    xcb_screen_t* screen = nullptr;
    xcb_window_t root = 0, window = 0, manager = 0;
    QPoint lastPress;
};
