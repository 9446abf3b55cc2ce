/*
 * Acts as a second X client over its own xcb connection, making windows and asking the server what
 * it holds. Questions block for a reply that xcb allocates and the asking method frees, and a
 * missing reply becomes 0, false, an empty value or, for a screen grab, plain magenta. Requests
 * without a reply sit in xcb's buffer, so the methods that make or destroy windows end with a
 * flush. ok() has to hold before a window is made, because screen stays null on a failed
 * connection.
 */
#include "support/X11Probe.h"

#include <QDeadlineTimer>
#include <QTest>

#include <cstdlib>
#include <cstring>

// xcb_connect returns an object even when it fails, so the error is asked for separately and the
// destructor can disconnect in either case.
X11Probe::X11Probe() : c(xcb_connect(nullptr, nullptr)) {
    if (!ok()) return;
    screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    root = screen->root;
}

// Closing the connection also makes the server destroy the windows created on it.
X11Probe::~X11Probe() { xcb_disconnect(c); }

// The 0 passed for only_if_exists makes the server create a name it does not know yet, so a result
// of 0 means the request failed.
xcb_atom_t X11Probe::atom(const char* name) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    std::free(r);
    return a;
}

void X11Probe::create(QRect r, QRgb colour, bool desktop) {
    window = xcb_generate_id(c);
    // A true-colour screen: the pixel is the colour.
    const uint32_t values[] = {colour & 0xFFFFFF, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // The values must follow the order of their mask bits, back pixel before event mask. White,
    // 0xFFFFFFFF as a QRgb, goes out as pixel 0xFFFFFF.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                      uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // WM_NORMAL_HINTS with the user's position and size, so the window manager leaves it there.
    uint32_t hints[18] = {};
    hints[0] = 1 | 2; // USPosition | USSize
    hints[1] = uint32_t(r.x());
    hints[2] = uint32_t(r.y());
    hints[3] = uint32_t(r.width());
    hints[4] = uint32_t(r.height());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
    // No decorations: the client's area is what was asked for.
    const uint32_t motif[5] = {2, 0, 0, 0, 0};
    // The 2 in the first word says that only the decorations field counts, and that field, the
    // third word, is 0 for none. The atom serves as both the property's name and its type.
    const xcb_atom_t m = atom("_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m, m, 32, 5, motif);
    if (desktop) {
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    }
    // Mapped last, because the window manager reads the hints and the type when it takes the
    // window on.
    xcb_map_window(c, window);
    xcb_flush(c);
}

bool X11Probe::coverDesktop(QRgb colour, bool desktop) {
    create(kDesktop, colour, desktop);
    // Viewable too: once the window manager has mapped it, windows shown later stack above it.
    return QTest::qWaitFor([&] { return rootGeometry(window) == kDesktop && viewable(window); }, 3000);
}

bool X11Probe::viewable(xcb_window_t w) {
    auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return mapped;
}

QRect X11Probe::rootGeometry(xcb_window_t w) {
    // A window's own geometry is relative to its parent, which may be a window manager's frame, so
    // the position comes from translating its origin to the root. A client at (5, 20) in a frame
    // at (100, 50) gives (105, 70).
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    QRect r;
    if (g && t) r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(g);
    std::free(t);
    return r;
}

QList<uint32_t> X11Probe::cardinals(xcb_window_t w, const char* property, xcb_atom_t type) {
    QList<uint32_t> out;
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(property), type, 0, 1 << 16), nullptr);
    // An absent property has format 0, and one of another type comes without data, so both give an
    // empty list. The value's length is in bytes: 16 bytes make four entries.
    if (r && r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) out.append(v[i]);
    }
    std::free(r);
    return out;
}

int X11Probe::depth(xcb_window_t w) {
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    const int d = g ? g->depth : 0;
    std::free(g);
    return d;
}

bool X11Probe::defaultColormap(xcb_window_t w) {
    auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool same = a && a->colormap == screen->default_colormap;
    std::free(a);
    return same;
}

QImage X11Probe::grab(QRect r) {
    QImage out(r.size(), QImage::Format_RGB32);
    // Magenta stays wherever the server sends no usable image, for instance when the rectangle
    // reaches outside the screen, so a failed grab has a known colour.
    out.fill(Qt::magenta);
    auto* reply = xcb_get_image_reply(c,
                                      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(r.x()), int16_t(r.y()),
                                                    uint16_t(r.width()), uint16_t(r.height()), ~0u),
                                      nullptr);
    // A 24-bit screen sends each pixel in 32 bits, rows unpadded beyond that.
    if (reply && reply->depth == 24 && xcb_get_image_data_length(reply) >= int(r.width() * r.height() * 4)) {
        const uint8_t* data = xcb_get_image_data(reply);
        // Row 2 of a grab 10 pixels wide starts at byte 2 * 10 * 4 = 80.
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(out.scanLine(y), data + size_t(y) * r.width() * 4, size_t(r.width()) * 4);
    }
    std::free(reply);
    return out;
}

int X11Probe::presses(int waitMs) {
    int n = 0;
    QDeadlineTimer deadline(waitMs);
    // The queue is read at least once, even with a wait of 0. Events other than presses on the
    // current window are dropped.
    do {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            // The top bit marks events another client sent with SendEvent; masking it counts those
            // too.
            if ((e->response_type & ~0x80) == XCB_BUTTON_PRESS) {
                auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
                if (b->event == window) {
                    ++n;
                    lastPress = QPoint(b->root_x, b->root_y);
                }
            }
            std::free(e);
        }
        // Returns with the first batch found, so a press that arrives later is left for the next
        // call.
        if (n) break;
        QTest::qWait(10);
    } while (!deadline.hasExpired());
    return n;
}

void X11Probe::becomeCompositor() {
    manager = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, manager, root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    const xcb_atom_t selection = atom("_NET_WM_CM_S0");
    // Ownership is requested before the announcement, so a client that looks up the owner on
    // hearing it finds this window.
    xcb_set_selection_owner(c, manager, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = root;
    m.type = atom("MANAGER");
    m.data.data32[0] = XCB_CURRENT_TIME;
    m.data.data32[1] = selection;
    m.data.data32[2] = manager;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

void X11Probe::stopCompositor() {
    // The server clears a selection when its owner window is destroyed, so no separate release is
    // needed.
    xcb_destroy_window(c, manager);
    xcb_flush(c);
}
