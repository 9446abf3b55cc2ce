/*
 * Plays another X program that holds the keyboard, over a connection of its own. It can grab the
 * keyboard outright, or open a window, focus it and collect the key presses that arrive there; it
 * also sets and reads Caps Lock. Requests without a reply are followed by one that has a reply, so
 * their effect is in place when a method returns.
 */
#include "support/KeyboardHolder.h"

#include <xcb/xcb.h>
// The XKB protocol header names a field `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QTest>

#include <cstdlib>

KeyboardHolder::KeyboardHolder(const QByteArray& display) {
    m_c = xcb_connect(display.constData(), nullptr);
    if (!m_c || xcb_connection_has_error(m_c)) {
        // xcb hands back a connection object even when connecting failed, and that one has to be
        // released too. A null m_c then marks the failure; the methods besides the destructor need
        // a live connection.
        if (m_c) xcb_disconnect(m_c);
        m_c = nullptr;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    // The server accepts other XKB requests from a client only after this one, so it comes before
    // any use of Caps Lock.
    std::free(xcb_xkb_use_extension_reply(m_c, xcb_xkb_use_extension(m_c, 1, 0), nullptr));
}

KeyboardHolder::~KeyboardHolder() {
    if (!m_c) return;
    // The server drops this client's grab and window along with the connection.
    xcb_disconnect(m_c);
}

bool KeyboardHolder::grab() {
    auto* r = xcb_grab_keyboard_reply(
        m_c, xcb_grab_keyboard(m_c, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    // Another client's grab gives a reply with a different status, so a reply alone is no success.
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    return ok;
}

void KeyboardHolder::release() {
    xcb_ungrab_keyboard(m_c, XCB_CURRENT_TIME);
    // The reply is of no interest; the server answers in order, so the ungrab is done once it
    // comes.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

bool KeyboardHolder::focusWindow() {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_window = xcb_generate_id(m_c);
    const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    xcb_map_window(m_c, m_window);
    xcb_flush(m_c);
    // Mapping may take a while under a window manager, and the server refuses focus to a window
    // that is not viewable yet.
    const bool viewable = QTest::qWaitFor(
        [&] {
            auto* a = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, m_window), nullptr);
            const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            return v;
        },
        5000);
    if (!viewable) return false;
    xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
    // Setting the focus reports nothing back, so the result is read from the server.
    auto* f = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
    const bool focused = f && f->focus == m_window;
    std::free(f);
    return focused;
}

void KeyboardHolder::drain() {
    // Takes what has arrived and does not wait for more; keys still on their way are left for a
    // later call.
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
        // The top bit only marks an event sent by another client, so it is masked off.
        const int type = e->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
            const bool shift = k->state & XCB_MOD_MASK_SHIFT;
            // The mapping as it is now: the typing changes it for its spare keys.
            xcb_keysym_t sym = 0;
            if (auto* map = xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, k->detail, 1), nullptr)) {
                const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
                const int n = xcb_get_keyboard_mapping_keysyms_length(map);
                // Shift picks the second column, and an empty second column falls back to the
                // first: a key with "a" and "A" gives "A" under Shift. Caps Lock does not change
                // the symbol but is stored beside it. A key without any symbol is kept as 0.
                if (shift && n > 1) sym = syms[1];
                if (!sym && n > 0) sym = syms[0];
                std::free(map);
            }
            // Modifier keys are no characters; a locker reads them only as state.
            if (sym < 0xffe1 || sym > 0xffee) m_keys << Key{sym, bool(k->state & XCB_MOD_MASK_LOCK)};
        }
        std::free(e);
    }
}

void KeyboardHolder::setCapsLock(bool on) {
    // Only the Lock bit is named as affected, so other locked modifiers such as Num Lock keep
    // their state.
    xcb_xkb_latch_lock_state(m_c, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK, on ? XCB_MOD_MASK_LOCK : 0, 0, 0, 0, 0,
                             0);
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

bool KeyboardHolder::capsLock() {
    auto* s = xcb_xkb_get_state_reply(m_c, xcb_xkb_get_state(m_c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    // Reads the locked modifiers, not those merely held down; no reply counts as off.
    const bool on = s && (s->lockedMods & XCB_MOD_MASK_LOCK);
    std::free(s);
    return on;
}
