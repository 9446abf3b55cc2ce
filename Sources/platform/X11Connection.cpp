#include "platform/X11Connection.h"

#include "platform/KeyCodes.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace X11Connection {

xcb_connection_t* qt() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_connection_t* open(const QByteArray& display) {
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return c;
}

void close(xcb_connection_t* connection) {
    if (connection) xcb_disconnect(connection);
}

quint32 root(xcb_connection_t* c) {
    if (!c) return 0;
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem > 0 ? it.data->root : 0;
}

bool hasXTest(xcb_connection_t* c) {
    if (!c) return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_test_id);
    return ext && ext->present;
}

bool hasXInput(xcb_connection_t* c) {
    if (!c) return false;
    // Asked by name, so the program needs no XInput library for the check.
    static const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof(name) - 1, name), nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

quint8 keycodeFor(xcb_connection_t* c, quint32 keysym) {
    if (!c) return 0;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!symbols) return 0;
    quint8 result = 0;
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym)) {
        result = codes[0];
        std::free(codes);
    }
    xcb_key_symbols_free(symbols);
    return result;
}

quint16 numLockMask(xcb_connection_t* c) {
    const quint8 numLock = keycodeFor(c, 0xff7f);
    if (!c || numLock == 0) return KeyCodes::XMod2;
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!reply) return KeyCodes::XMod2;
    quint16 mask = KeyCodes::XMod2;
    const int perModifier = reply->keycodes_per_modifier;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    for (int i = 0; i < 8 * perModifier; ++i) {
        if (codes[i] == numLock) {
            mask = quint16(1u << (i / perModifier));
            break;
        }
    }
    std::free(reply);
    return mask;
}

} // namespace X11Connection
