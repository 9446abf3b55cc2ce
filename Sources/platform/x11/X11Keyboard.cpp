/*
 * Answers questions about keys and input extensions with requests on X11::connection(). The key
 * mapping is read afresh on each call, so a changed layout shows in the next answer, whereas the
 * XInput version is settled once. numLockMask builds on keycodeFor to find the key and then its
 * modifier.
 */
#include "platform/x11/X11Keyboard.h"

#include "platform/x11/KeyCodes.h"
#include "platform/x11/X11.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace X11Keyboard {

bool hasXTest() {
    xcb_connection_t* c = X11::connection();
    if (!c) return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_test_id);
    return ext && ext->present;
}

// The static answer is fixed by the first call that finds the extension; earlier calls without a
// connection return false and settle nothing.
bool hasXInput2() {
    xcb_connection_t* c = X11::connection();
    if (!c) return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
    if (!ext || !ext->present) return false;
    // Qt agrees a version on its connection first; asking for an older one than that is an error,
    // asking for a newer one returns the agreed version.
    static bool answer = [c] {
        xcb_generic_error_t* error = nullptr;
        auto* version = xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 4), &error);
        const bool two = version && version->major_version >= 2;
        std::free(version);
        std::free(error);
        return two;
    }();
    return answer;
}

quint8 keycodeFor(quint32 keysym) {
    xcb_connection_t* c = X11::connection();
    if (!c) return 0;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!symbols) return 0;
    quint8 result = 0;
    // A malloc'd list, or null when no key carries the keysym.
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym)) {
        result = codes[0];
        std::free(codes);
    }
    xcb_key_symbols_free(symbols);
    return result;
}

std::array<quint32, 256> keysyms() {
    std::array<quint32, 256> out{};
    xcb_connection_t* c = X11::connection();
    if (!c) return out;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!symbols) return out;
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Entries outside the server's keycode range stay 0. The counter is an int because max_keycode
    // can be 255, where an 8-bit one would wrap and never end.
    for (int code = setup->min_keycode; code <= setup->max_keycode; ++code)
        out[code] = xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(code), 0);
    xcb_key_symbols_free(symbols);
    return out;
}

quint16 numLockMask() {
    xcb_connection_t* c = X11::connection();
    const quint8 numLock = keycodeFor(0xff7f);
    if (!c || numLock == 0) return KeyCodes::XMod2;
    xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!reply) return KeyCodes::XMod2;
    quint16 mask = KeyCodes::XMod2;
    const int perModifier = reply->keycodes_per_modifier;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    // The mapping has eight rows of perModifier keycodes, Shift first. With 4 per row, a match at
    // index 16 is row 4, and 1 << 4 is Mod2.
    for (int i = 0; i < 8 * perModifier; ++i) {
        if (codes[i] == numLock) {
            mask = quint16(1u << (i / perModifier));
            break;
        }
    }
    std::free(reply);
    return mask;
}

} // namespace X11Keyboard
