/*
 * Finds, measures and moves other programs' windows through the window manager's root properties
 * and messages. active() and at() yield a client window, never one carrying this process's id;
 * frame() and moveResize() then work with its outer rectangle, borders included, so a frame read
 * can serve as a target. visibleFrame() gives the part of a screen that panels leave free.
 * Coordinates are the root window's, in X11 pixels. The queries wait for the server's reply, and a
 * window that vanishes meanwhile yields no value.
 */
#include "platform/x11/WindowControl.h"

#include "platform/x11/X11.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace WindowControl {

namespace {

using X11::cardinals;

// Both ends are inclusive: 0 to 1919 does not meet 1920 to 3839, but 0 to 1920 does.
bool spans(int start, int end, int from, int to) { return start <= to && end >= from; }

// A window without the property counts as another program's.
bool ours(uint32_t window) {
    const QList<uint32_t> pid = cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, 1);
    return !pid.isEmpty() && pid.first() == uint32_t(getpid());
}

// The managed window inside a window manager's frame: the frame itself, or a descendant a few
// levels down (frames nest the client in a handful of windows).
std::optional<uint32_t> clientIn(xcb_connection_t* c, uint32_t top, const QList<uint32_t>& clients) {
    // Searches level by level, so the client nearest the top wins. Four levels are looked at,
    // `top` being the first, and the next level stops growing at 64 windows, which bounds the
    // number of round trips.
    QList<uint32_t> level{top};
    for (int depth = 0; depth < 4 && !level.isEmpty(); ++depth) {
        QList<uint32_t> next;
        for (const uint32_t w : level) {
            if (clients.contains(w)) return w;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
            // The window may have been closed since it was listed; its siblings are still
            // searched.
            if (!tree) continue;
            const xcb_window_t* children = xcb_query_tree_children(tree);
            const int count = xcb_query_tree_children_length(tree);
            for (int i = 0; i < count && next.size() < 64; ++i) next << children[i];
            std::free(tree);
        }
        level = next;
    }
    return std::nullopt;
}

} // namespace

std::optional<uint32_t> active() {
    if (!X11::available()) return std::nullopt;
    const QList<uint32_t> w = cardinals(X11::rootWindow(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 1);
    if (w.isEmpty() || w.first() == XCB_WINDOW_NONE) return std::nullopt;
    // Our own panels are not the user's windows to tile.
    if (ours(w.first())) return std::nullopt;
    return w.first();
}

std::optional<uint32_t> at(QPoint point) {
    if (!X11::available()) return std::nullopt;
    xcb_connection_t* c = X11::connection();
    const uint32_t root = X11::rootWindow();
    // The root's child at that point is the top-most top-level window there: a frame, or the
    // client itself under a window manager that does not reparent.
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, root, root, int16_t(point.x()), int16_t(point.y())), nullptr);
    if (!t) return std::nullopt;
    const uint32_t top = t->child;
    std::free(t);
    if (top == XCB_WINDOW_NONE) return std::nullopt;
    const QList<uint32_t> clients = cardinals(root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, 4096);
    const std::optional<uint32_t> client = clientIn(c, top, clients);
    // Without a listed client, as over the desktop's bare parts or a menu, there is nothing to
    // control.
    if (!client || ours(*client)) return std::nullopt;
    return client;
}

std::optional<QRect> frame(uint32_t window) {
    if (!X11::available() || window == 0) return std::nullopt;
    xcb_connection_t* c = X11::connection();
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!g) return std::nullopt;
    // A reparented window's own x and y are relative to its frame, so its origin is translated to
    // the root instead.
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, X11::rootWindow(), 0, 0), nullptr);
    std::optional<QRect> out;
    if (t) out = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(g);
    std::free(t);
    if (!out) return std::nullopt;
    const QList<uint32_t> e = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    // The extents come as left, right, top, bottom. A client at 100,130 of 800x600 with extents 2,
    // 2, 28, 2 gives a frame at 98,102 of 804x630.
    if (e.size() == 4) out = out->adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    return out;
}

bool moveResize(uint32_t window, const QRect& target) {
    if (!X11::available() || window == 0 || target.isEmpty()) return false;
    xcb_connection_t* c = X11::connection();
    const uint32_t root = X11::rootWindow();
    const uint32_t state = X11::atom("_NET_WM_STATE");
    // A maximised or full-screen window ignores moves, so those states go first (0 = remove, source 2).
    X11::sendToRoot(c, root, window, state,
                    {0, X11::atom("_NET_WM_STATE_MAXIMIZED_VERT"), X11::atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2});
    X11::sendToRoot(c, root, window, state, {0, X11::atom("_NET_WM_STATE_FULLSCREEN"), 0, 2});
    int l = 0, r = 0, t = 0, b = 0;
    const QList<uint32_t> e = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    if (e.size() == 4) l = int(e[0]), r = int(e[1]), t = int(e[2]), b = int(e[3]);
    // The request takes the client's size but the frame's position: a 960x1080 target with extents
    // 2, 2, 28, 2 asks for 956x1050. The minimum of 1 keeps a target smaller than its borders from
    // turning into a huge unsigned number.
    const int width = std::max(1, target.width() - l - r);
    const int height = std::max(1, target.height() - t - b);
    // NorthWest gravity places the frame's corner; x, y, width and height given; source 2 (a pager).
    const uint32_t flags = 1 | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (2u << 12);
    X11::sendToRoot(c, root, window, X11::atom("_NET_MOVERESIZE_WINDOW"),
                    {flags, uint32_t(target.x()), uint32_t(target.y()), uint32_t(width), uint32_t(height)});
    xcb_flush(c);
    // True means the requests were sent; the window manager may still place the window
    // differently.
    return true;
}

QRect visibleFrame(const QRect& s, const QList<Strut>& struts, const QSize& root) {
    // QRect's right() and bottom() are the last pixel inside, so 1 is added to work with exclusive
    // edges.
    int left = s.left(), top = s.top(), right = s.right() + 1, bottom = s.bottom() + 1;
    for (const Strut& k : struts) {
        // Struts are measured from the edges of the whole root, not of a screen. A left panel of
        // 64 therefore does not touch a screen starting at 1920, while a strut of 1970 there takes
        // 50 pixels. The largest strut on an edge wins; they do not add up.
        if (k.left > 0 && spans(k.leftStart, k.leftEnd, s.top(), s.bottom()) && k.left > s.left())
            left = std::max(left, k.left);
        if (k.top > 0 && spans(k.topStart, k.topEnd, s.left(), s.right()) && k.top > s.top())
            top = std::max(top, k.top);
        // On a root 3840 wide, a right strut of 60 puts the edge at 3780: it narrows a screen
        // ending at 3840 and leaves one ending at 1920 alone.
        const int rightEdge = root.width() - k.right;
        if (k.right > 0 && spans(k.rightStart, k.rightEnd, s.top(), s.bottom()) && rightEdge < s.right() + 1)
            right = std::min(right, rightEdge);
        const int bottomEdge = root.height() - k.bottom;
        if (k.bottom > 0 && spans(k.bottomStart, k.bottomEnd, s.left(), s.right()) && bottomEdge < s.bottom() + 1)
            bottom = std::min(bottom, bottomEdge);
    }
    // When the struts would leave no width or height, the screen is returned whole, so callers do
    // not get an empty rectangle from them.
    if (right <= left || bottom <= top) return s;
    return QRect(left, top, right - left, bottom - top);
}

QRect visibleFrame(const QRect& screen) {
    if (!X11::available()) return screen;
    xcb_connection_t* c = X11::connection();
    // The root's size is asked for anew on each call, since right and bottom struts count from it
    // and it changes with the display layout.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, X11::rootWindow()), nullptr);
    if (!g) return screen;
    const QSize root(g->width, g->height);
    std::free(g);
    QList<Strut> struts;
    for (const uint32_t w : cardinals(X11::rootWindow(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, 4096)) {
        const QList<uint32_t> v = cardinals(w, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL, 12);
        // Ordinary windows reserve no space and lack the property; anything but the full 12 values
        // is skipped.
        if (v.size() != 12) continue;
        struts << Strut{int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]),  int(v[5]),
                        int(v[6]), int(v[7]), int(v[8]), int(v[9]), int(v[10]), int(v[11])};
    }
    return visibleFrame(screen, struts, root);
}

} // namespace WindowControl
