/*
 * Sends key presses and wheel clicks to the X server as fake input. post() turns the virtual key
 * code into a keysym and then a keycode, compares the modifiers held right now with those wanted,
 * and sends only the difference around the key. All checks that can fail come before the first
 * fake event, so a false result leaves the keyboard untouched. An installed Poster takes the keys
 * before X11 is consulted, but scroll() does not go through it.
 */
#include "platform/x11/SyntheticKeys.h"

#include "platform/x11/GlobalHotKeys.h"
#include "platform/x11/KeyCodes.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"

#include <QList>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace SyntheticKeys {

namespace {
// Not owned: it has to stay alive until install() is called with another poster or nullptr.
Poster* g_poster = nullptr;

// Modifier rows of the core modifier mapping.
constexpr int kShiftRow = 0, kLockRow = 1, kControlRow = 2, kMod1Row = 3, kMod2Row = 4;

// Only queues the request, so the caller flushes. The time argument is a delay for XTest, and
// XCB_CURRENT_TIME, being 0, means none.
void fake(xcb_connection_t* c, quint32 root, quint8 type, quint8 keycode) {
    xcb_test_fake_input(c, type, keycode, XCB_CURRENT_TIME, root, 0, 0, 0);
}
} // namespace

bool available() { return X11Keyboard::hasXTest(); }

void install(Poster* poster) { g_poster = poster; }

bool post(quint16 keyCode, quint32 flags) {
    if (g_poster) return g_poster->post(keyCode, flags);
    xcb_connection_t* c = X11::connection();
    if (!c || !X11Keyboard::hasXTest()) return false;
    const std::optional<quint32> sym = KeyCodes::keysym(keyCode);
    if (!sym) return false;
    const quint8 keycode = X11Keyboard::keycodeFor(*sym);
    if (keycode == 0) return false;
    const quint32 root = X11::rootWindow();
    // A hot key's own grab would otherwise receive the keys its action posts.
    GlobalHotKeys::shared().releaseActiveGrab();

    // Rows nobody asks for stay false, Mod3 to Mod5 included, so keys held there are lifted.
    // Control and Command share a row, and either one gives Ctrl.
    bool wanted[8] = {};
    wanted[kShiftRow] = flags & KeyCodes::Shift;
    wanted[kControlRow] = flags & (KeyCodes::Control | KeyCodes::Command);
    wanted[kMod1Row] = flags & KeyCodes::Option;

    xcb_get_modifier_mapping_reply_t* mapping = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    QList<quint8> lift, press;
    // The key itself may still be held: a shortcut on V that pastes with Ctrl+V. A press of a key
    // that is down already would not reach the window.
    if (keymap && (keymap->keys[keycode / 8] & (1 << (keycode % 8)))) lift << keycode;
    if (mapping && keymap) {
        const int perRow = mapping->keycodes_per_modifier;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping);
        const auto isDown = [&](quint8 k) { return k != 0 && (keymap->keys[k / 8] & (1 << (k % 8))); };
        for (int row = 0; row < 8; ++row) {
            // Lock keys change no shortcut and are left as they are.
            if (row == kLockRow || row == kMod2Row) continue;
            bool held = false;
            quint8 first = 0;
            // Each row has perRow slots, with 0 for an empty one: at 4 per row, Control occupies
            // slots 8 to 11. One held key is enough for a wanted row, left or right; otherwise the
            // first key found in the row is pressed.
            for (int i = 0; i < perRow; ++i) {
                const quint8 k = codes[row * perRow + i];
                if (k != 0 && first == 0) first = k;
                if (!isDown(k)) continue;
                held = true;
                if (!wanted[row]) lift << k;
            }
            if (wanted[row] && !held && first != 0) press << first;
        }
    }
    std::free(mapping);
    std::free(keymap);

    // The order matters: for Ctrl+V with Shift held, Shift goes up, Ctrl down, V down, V up, Ctrl
    // up. Only modifiers pressed here are released again, in reverse.
    for (quint8 k : lift) fake(c, root, XCB_KEY_RELEASE, k);
    for (quint8 k : press) fake(c, root, XCB_KEY_PRESS, k);
    fake(c, root, XCB_KEY_PRESS, keycode);
    fake(c, root, XCB_KEY_RELEASE, keycode);
    for (auto it = press.rbegin(); it != press.rend(); ++it) fake(c, root, XCB_KEY_RELEASE, *it);
    xcb_flush(c);
    return true;
}

bool scroll(int clicks) {
    xcb_connection_t* c = X11::connection();
    if (!c || !X11Keyboard::hasXTest()) return false;
    if (clicks == 0) return true;
    const quint8 button = clicks > 0 ? 5 : 4;
    const quint32 root = X11::rootWindow();
    // The wheel is made of buttons, so each click is a full press and release: -3 gives three
    // pairs of button 4.
    for (int i = 0; i < std::abs(clicks); ++i) {
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, root, 0, 0, 0);
    }
    xcb_flush(c);
    return true;
}

} // namespace SyntheticKeys
