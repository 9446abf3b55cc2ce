/*
 * Wraps raw xcb requests on the connection Qt owns: window-manager hints, shapes, colormaps, blur
 * and keyboard focus. Functions that take a WId start from connection() and do nothing, or answer
 * empty, when it is null. Changes are queued in xcb's buffer and flushed once at the end of the
 * public setter, while questions block for a reply that the caller must free. Properties and event
 * masks that Qt may also have written are read first and merged, because the X requests replace
 * the whole value.
 */
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QHash>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace X11 {

namespace {

// xcb hands out replies as malloc'd memory, so they go back through free, not delete. A failed
// request yields a null reply, for which unique_ptr never calls this.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Steps through the roots in the connection's setup data: with DISPLAY ":0.1" it advances once. A
// number past the last screen ends with rem at 0 and gives null. The result points into that setup
// data and must not be freed.
xcb_screen_t* screenOf(xcb_connection_t* c) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = screenNumber(); it.rem && i > 0; --i) xcb_screen_next(&it);
    return it.rem ? it.data : nullptr;
}

// xcb caches the extension data per connection, so only the first question costs a round trip. The
// cache owns the pointer; don't free it.
bool hasShape(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shape_id);
    return ext && ext->present;
}

// The window's attributes, none for a window that is gone (without an error event in Qt's queue).
Reply<xcb_get_window_attributes_reply_t> attributes(xcb_connection_t* c, xcb_window_t w) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_window_attributes_reply_t> attrs(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &error));
    // Still null after a successful request, which free accepts.
    std::free(error);
    return attrs;
}

// A window that is mapped under an unmapped ancestor counts as mapped; one that is gone counts as
// unmapped.
bool mapped(xcb_connection_t* c, xcb_window_t w) {
    auto attrs = attributes(c, w);
    return attrs && attrs->map_state != XCB_MAP_STATE_UNMAPPED;
}

// The request's length is in 32-bit units, so at most 1024 atoms are read.
QList<uint32_t> atomList(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    return values32(reply.get(), XCB_ATOM_ATOM);
}

std::vector<xcb_rectangle_t> toXcb(const QList<QRect>& rects) {
    std::vector<xcb_rectangle_t> out;
    for (const QRect& r : rects) {
        // A negative width would turn into a huge one in the unsigned 16-bit field: -1 becomes
        // 65535.
        if (r.isEmpty()) continue;
        out.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    }
    return out;
}

// An empty list has several meanings: no connection, no shape extension, no reply, or a shape
// without rectangles.
QList<QRect> shapeRects(WId window, xcb_shape_kind_t kind) {
    QList<QRect> out;
    xcb_connection_t* c = connection();
    if (!c || !hasShape(c)) return out;
    Reply<xcb_shape_get_rectangles_reply_t> reply(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, xcb_window_t(window), kind), nullptr));
    if (!reply) return out;
    // Points into the reply, which therefore has to live until the rectangles are copied.
    const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        out.append(QRect(r[i].x, r[i].y, r[i].width, r[i].height));
    return out;
}

} // namespace

bool available() { return connection() != nullptr; }

// Runs before there is a QGuiApplication, so connection() can't help: it opens a connection of its
// own and closes it again. The prefix test also accepts platform strings with options after "xcb".
QString displayProblem() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return QStringLiteral("Lumbra needs an X11 display (DISPLAY is not set)");
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so failure shows only here, and the object
    // needs xcb_disconnect in both cases.
    const int error = xcb_connection_has_error(c);
    xcb_disconnect(c);
    if (error == 0) return {};
    return QStringLiteral("Lumbra needs an X11 display: the X server at DISPLAY=%1 could not be reached")
        .arg(QString::fromLocal8Bit(display));
}

QString unavailableReason() {
    // Asked first, since available() is also false without an application and the platform name
    // would then explain nothing.
    if (!qGuiApp) return "no GUI application";
    if (available()) return {};
    return QString("the display is not X11 (Qt platform \"%1\")").arg(QGuiApplication::platformName());
}

// Qt keeps ownership: never disconnect the result. It is looked up on each call rather than
// stored, so it follows the application's lifetime.
xcb_connection_t* connection() {
    if (!qGuiApp || QGuiApplication::platformName() != "xcb") return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int screenNumber() {
    // DISPLAY is host:display.screen; Qt connects to its default screen.
    const QByteArray display = qgetenv("DISPLAY");
    // Host names may hold dots, so the screen's dot is sought after the last colon: "box.lan:0.1"
    // has its colon at 7 and the dot at 9, giving 1. ":0" has no dot there and gives 0.
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (dot < 0) return 0;
    bool ok = false;
    const int n = display.mid(dot + 1).toInt(&ok);
    // Text that is no number, or a negative one, falls back to the first screen.
    return ok && n >= 0 ? n : 0;
}

uint32_t rootWindow() {
    xcb_connection_t* c = connection();
    if (!c) return 0;
    xcb_screen_t* s = screenOf(c);
    return s ? s->root : 0;
}

// Creates the atom on the server if the name is new. The static cache has no lock, so calls belong
// on one thread.
uint32_t atom(const char* name) {
    static QHash<QByteArray, uint32_t> cache;
    xcb_connection_t* c = connection();
    if (!c) return 0;
    const QByteArray key(name);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(key.size()), key.constData()), nullptr));
    const uint32_t a = reply ? reply->atom : 0;
    // A failed request is not remembered, so the next call asks again.
    if (a) cache.insert(key, a);
    return a;
}

QList<uint32_t> cardinals(uint32_t window, const char* property, uint32_t type, uint32_t max) {
    xcb_connection_t* c = connection();
    if (!c) return {};
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom(property), type, 0, max), nullptr);
    // Copies the items out, so the reply can be freed straight after.
    const QList<uint32_t> out = values32(r, type);
    std::free(r);
    return out;
}

QList<uint32_t> values32(const xcb_get_property_reply_t* reply, uint32_t type) {
    QList<uint32_t> out;
    if (!reply || reply->format != 32 || reply->type != type) return out;
    auto* r = const_cast<xcb_get_property_reply_t*>(reply);
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r));
    // The length is in bytes: 12 bytes make 3 items.
    for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) out.append(data[i]);
    return out;
}

void selectRootEvents(uint32_t events) {
    xcb_connection_t* c = connection();
    if (!c) return;
    const xcb_window_t root = rootWindow();
    xcb_generic_error_t* error = nullptr;
    auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), &error);
    std::free(error);
    // A client has one event mask per window and setting it replaces the whole, so the new bits
    // are joined to this connection's present ones: 0x400000 held and 0x80000 asked writes
    // 0x480000.
    const uint32_t mask = (attrs ? attrs->your_event_mask : 0) | events;
    std::free(attrs);
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

void sendToRoot(xcb_connection_t* c, uint32_t root, uint32_t window, uint32_t type,
                std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t event;
    // Data words the caller doesn't give must go out as 0: a list of two leaves data32[2] to
    // data32[4] zero. Values past the fifth are dropped, as the message has no room for them.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    int i = 0;
    for (uint32_t v : data)
        if (i < 5) event.data.data32[i++] = v;
    // EWMH prescribes this mask for requests to the root; the window manager is the client that
    // selects substructure redirection there.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void prepareDockPanel(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const auto w = xcb_window_t(window);
    const uint32_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    // Replaces the whole type list, so dock is the only type left. The flush at the end of
    // prepareFloatingPanel sends this too.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    prepareFloatingPanel(window);
}

// Takes one of two routes, depending on whether the window is mapped: client messages to the
// window manager, or properties written directly for it to read at mapping.
void prepareFloatingPanel(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const auto w = xcb_window_t(window);
    const uint32_t wanted[] = {atom("_NET_WM_STATE_ABOVE"), atom("_NET_WM_STATE_STICKY"),
                               atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    // The EWMH value for a window shown on all desktops.
    const uint32_t allDesktops = 0xFFFFFFFF;
    if (mapped(c, w)) {
        // A mapped window's state belongs to the window manager: ask it.
        const uint32_t add = 1, sourceApplication = 1;
        // One _NET_WM_STATE message carries an action and at most two states, so four states need
        // two messages.
        sendToRoot(c, rootWindow(), w, atom("_NET_WM_STATE"), {add, wanted[0], wanted[1], sourceApplication});
        sendToRoot(c, rootWindow(), w, atom("_NET_WM_STATE"), {add, wanted[2], wanted[3], sourceApplication});
        sendToRoot(c, rootWindow(), w, atom("_NET_WM_DESKTOP"), {allDesktops, sourceApplication});
    } else {
        // Keeps states already on the window, which the replacing write below would otherwise
        // drop. Those present are not added twice.
        QList<uint32_t> state = atomList(c, w, atom("_NET_WM_STATE"));
        for (uint32_t a : wanted)
            if (!state.contains(a)) state.append(a);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            uint32_t(state.size()), state.constData());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                            &allDesktops);
    }
    xcb_flush(c);
}

void setInputShape(WId window, const QList<QRect>& rects) {
    xcb_connection_t* c = connection();
    if (!c || !window || !hasShape(c)) return;
    const std::vector<xcb_rectangle_t> r = toXcb(rects);
    // SO_SET replaces the former shape. UNSORTED promises the server nothing about order, so the
    // rectangles may come in any order and overlap.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, xcb_window_t(window), 0,
                         0, uint32_t(r.size()), r.data());
    xcb_flush(c);
}

void setBoundingShape(WId window, const std::optional<QList<QRect>>& rects) {
    xcb_connection_t* c = connection();
    if (!c || !window || !hasShape(c)) return;
    // Three cases: no value removes the shape, an empty list leaves the window with no visible
    // area, and other lists cut it to their rectangles.
    if (!rects) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, xcb_window_t(window), 0, 0, XCB_NONE);
    } else {
        const std::vector<xcb_rectangle_t> r = toXcb(*rects);
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                             xcb_window_t(window), 0, 0, uint32_t(r.size()), r.data());
    }
    xcb_flush(c);
}

// With a ratio of 1.5, x 1 and width 3 become the span 1.5 to 6, which aligns to x 1 and width 5.
// Each rectangle is rounded by itself, so neighbours may overlap by a pixel.
QList<QRect> devicePixels(const QRegion& logical, qreal ratio) {
    QList<QRect> out;
    for (const QRect& r : logical)
        out.append(QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect());
    return out;
}

void announceInputShape(WId window) { setInputShape(window, inputShape(window)); }

QList<QRect> inputShape(WId window) { return shapeRects(window, XCB_SHAPE_SK_INPUT); }

QList<QRect> boundingShape(WId window) { return shapeRects(window, XCB_SHAPE_SK_BOUNDING); }

void useDefaultColormap(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    xcb_screen_t* s = screenOf(c);
    auto attrs = attributes(c, xcb_window_t(window));
    // A colormap must match its window's visual or the server refuses it, hence the visual test. A
    // window already on the default colormap costs no request.
    if (!s || !attrs || attrs->visual != s->root_visual || attrs->colormap == s->default_colormap) return;
    const uint32_t colormap = s->default_colormap;
    xcb_change_window_attributes(c, xcb_window_t(window), XCB_CW_COLORMAP, &colormap);
    xcb_flush(c);
}

// Also false when the window is gone or has another visual.
bool hasOwnColormap(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return false;
    xcb_screen_t* s = screenOf(c);
    auto attrs = attributes(c, xcb_window_t(window));
    return s && attrs && attrs->visual == s->root_visual && attrs->colormap != s->default_colormap;
}

int depth(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return 0;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), &error));
    std::free(error);
    return g ? g->depth : 0;
}

void declineShadow(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const uint32_t none = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), atom("_COMPTON_SHADOW"), XCB_ATOM_CARDINAL, 32,
                        1, &none);
    xcb_flush(c);
}

void keepTopCentreOnResize(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    // Growing from 100 to 140 pixels wide, the server moves the old content 20 to the right and
    // leaves its top edge in place.
    const uint32_t gravity = XCB_GRAVITY_NORTH;
    xcb_change_window_attributes(c, xcb_window_t(window), XCB_CW_BIT_GRAVITY, &gravity);
    xcb_flush(c);
}

void setBlurBehind(WId window, const std::optional<QList<QRect>>& rects) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const xcb_atom_t property = atom("_KDE_NET_WM_BLUR_BEHIND_REGION");
    // An empty list would ask for the whole window.
    if (!rects || rects->isEmpty()) {
        xcb_delete_property(c, xcb_window_t(window), property);
    } else {
        // The property is a flat list of x, y, width and height, so two rectangles make 8 values.
        std::vector<uint32_t> values;
        values.reserve(size_t(rects->size()) * 4);
        for (const QRect& r : *rects)
            values.insert(values.end(), {uint32_t(r.x()), uint32_t(r.y()), uint32_t(r.width()), uint32_t(r.height())});
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), property, XCB_ATOM_CARDINAL, 32,
                            uint32_t(values.size()), values.data());
    }
    xcb_flush(c);
}

// Asks the server, so presses that went to other programs count too. Buttons 4 and 5, which X uses
// for the wheel, are left out.
bool pointerButtonHeld() {
    xcb_connection_t* c = connection();
    if (!c) return false;
    Reply<xcb_query_pointer_reply_t> p(xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow()), nullptr));
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return p && (p->mask & buttons);
}

void setAcceptsFocus(WId window, bool accepts) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const auto w = xcb_window_t(window);
    // WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon x, icon y, icon mask, group.
    uint32_t hints[9] = {};
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr));
    if (reply && reply->format == 32) {
        // A shorter property is copied as far as it goes and the remaining fields stay 0; without
        // one, all nine start at 0.
        const int n = std::min(9, xcb_get_property_value_length(reply.get()) / 4);
        std::memcpy(hints, xcb_get_property_value(reply.get()), size_t(n) * 4);
    }
    const uint32_t inputHint = 1;
    // The flag marks the input field as set; without it the window manager would disregard
    // hints[1].
    hints[0] |= inputHint;
    hints[1] = accepts ? 1 : 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_flush(c);
}

uint32_t takeFocus(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return 0;
    // Must come before the focus is set, or the window itself would be reported as the previous
    // holder.
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const uint32_t previous = focus ? focus->focus : 0;
    // Checked, so a window not yet viewable costs no error event in Qt's queue.
    xcb_discard_reply(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window), XCB_CURRENT_TIME).sequence);
    xcb_flush(c);
    // A window that already had the focus yields 0, so returnFocus won't later hand the focus back
    // to the window giving it up.
    return previous == window ? 0 : previous;
}

void returnFocus(WId window, uint32_t previous) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // If the focus has moved on in the meantime, it stays where it is.
    if (!focus || focus->focus != window) return;
    // Neither value is a real window whose attributes could be asked, so the focus goes to the
    // pointer root.
    if (previous == XCB_NONE || previous == XCB_INPUT_FOCUS_POINTER_ROOT) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    } else {
        auto attrs = attributes(c, previous);
        // Focusing a window that isn't viewable is an error in X, so a hidden or vanished one is
        // replaced by the pointer root. It can still vanish after this test, which is why the
        // request is checked and its error discarded.
        if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE)
            xcb_discard_reply(
                c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, previous, XCB_CURRENT_TIME).sequence);
        else
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    }
    xcb_flush(c);
}

} // namespace X11
