#include "platform/x11/KeyTyper.h"

#include <xcb/xcb.h>
// The XKB protocol header names a field `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>

namespace {
constexpr quint32 kShiftL = 0xffe1;
std::atomic<bool> g_typing{false};
} // namespace

KeyTyper::KeyTyper(const QByteArray& display) {
    m_c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (!m_c || xcb_connection_has_error(m_c)) {
        if (m_c) xcb_disconnect(m_c);
        m_c = nullptr;
        return;
    }
    if (const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data) m_root = screen->root;
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(m_c, &xcb_test_id);
    m_xtest = test && test->present && m_root;
    auto* xkb = xcb_xkb_use_extension_reply(m_c, xcb_xkb_use_extension(m_c, 1, 0), nullptr);
    m_xkb = xkb && xkb->supported;
    std::free(xkb);
    if (m_xtest) loadMapping();
}

KeyTyper::~KeyTyper() {
    if (!m_c) return;
    restore();
    xcb_disconnect(m_c);
}

void KeyTyper::loadMapping() {
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    m_minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply =
        xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, quint8(count)), nullptr);
    if (!reply) return;
    m_perKeycode = reply->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int n = xcb_get_keyboard_mapping_keysyms_length(reply);
    m_map.reserve(n);
    for (int i = 0; i < n; ++i) m_map << syms[i];
    std::free(reply);
    for (int k = 0; k < count && m_perKeycode > 0; ++k) {
        bool empty = true;
        for (int col = 0; col < m_perKeycode; ++col) empty = empty && m_map[k * m_perKeycode + col] == 0;
        if (empty) m_spares << quint8(m_minKeycode + k);
    }
    if (const auto shift = find(kShiftL)) m_shift = shift->keycode;
}

std::optional<KeyTyper::Place> KeyTyper::find(quint32 keysym) const {
    if (m_perKeycode <= 0) return std::nullopt;
    // The first group's two levels only: the others depend on modifiers this typing leaves alone.
    for (int col = 0; col < qMin(2, m_perKeycode); ++col)
        for (qsizetype k = 0; k * m_perKeycode < m_map.size(); ++k)
            if (m_map[k * m_perKeycode + col] == keysym) return Place{quint8(m_minKeycode + k), col == 1};
    return std::nullopt;
}

std::optional<quint8> KeyTyper::spare(quint32 keysym) {
    for (const auto& [code, sym] : m_remapped)
        if (sym == keysym) return code;
    if (m_spares.isEmpty()) return std::nullopt;
    const quint8 code = m_spares.takeLast();
    // Both levels carry it, so Shift or not, the key gives this keysym.
    QList<xcb_keysym_t> syms(m_perKeycode, 0);
    syms[0] = keysym;
    if (m_perKeycode > 1) syms[1] = keysym;
    xcb_change_keyboard_mapping(m_c, 1, code, quint8(m_perKeycode), syms.constData());
    // Some servers keep their keymap whatever they are sent: only a mapping read back counts.
    auto* back = xcb_get_keyboard_mapping_reply(m_c, xcb_get_keyboard_mapping(m_c, code, 1), nullptr);
    const bool taken = back && xcb_get_keyboard_mapping_keysyms_length(back) > 0 &&
                       xcb_get_keyboard_mapping_keysyms(back)[0] == keysym;
    std::free(back);
    m_remapped << qMakePair(code, keysym);
    if (!taken) return std::nullopt;
    return code;
}

bool KeyTyper::place(quint32 keysym) {
    if (!m_xtest) return false;
    if (const auto p = find(keysym)) return !p->shift || m_shift;
    return spare(keysym).has_value();
}

bool KeyTyper::keyboardHeldElsewhere() {
    if (!m_c) return false;
    auto* grab = xcb_grab_keyboard_reply(
        m_c, xcb_grab_keyboard(m_c, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const int status = grab ? grab->status : -1;
    std::free(grab);
    if (status == XCB_GRAB_STATUS_SUCCESS) {
        // Let go before anyone else asks: a locker starting now must not find it taken.
        xcb_ungrab_keyboard(m_c, XCB_CURRENT_TIME);
        sync();
    }
    return status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

void KeyTyper::neutralise() {
    if (!m_xkb || m_neutral) return;
    auto* state = xcb_xkb_get_state_reply(m_c, xcb_xkb_get_state(m_c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    if (!state) return;
    m_savedLocks = state->lockedMods;
    m_savedGroup = state->lockedGroup;
    std::free(state);
    m_neutral = true;
    xcb_xkb_latch_lock_state(m_c, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK, 0, 1, 0, 0, 0, 0);
}

void KeyTyper::press(quint8 keycode, bool down) {
    xcb_test_fake_input(m_c, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, m_root, 0, 0, 0);
}

bool KeyTyper::tap(quint32 keysym) {
    if (!m_xtest) return false;
    std::optional<Place> place = find(keysym);
    if (!place) {
        for (const auto& [code, sym] : m_remapped)
            if (sym == keysym) place = Place{code, false};
        if (!place) {
            const auto code = spare(keysym);
            if (!code) return false;
            place = Place{*code, false};
        }
    }
    const bool shift = place->shift && m_shift;
    if (place->shift && !m_shift) return false;
    if (shift) press(m_shift, true);
    press(place->keycode, true);
    press(place->keycode, false);
    if (shift) press(m_shift, false);
    xcb_flush(m_c);
    return true;
}

void KeyTyper::sync() {
    if (!m_c) return;
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

void KeyTyper::restore() {
    if (!m_c) return;
    for (const auto& [code, sym] : m_remapped) {
        const QList<xcb_keysym_t> none(m_perKeycode, 0);
        xcb_change_keyboard_mapping(m_c, 1, code, quint8(m_perKeycode), none.constData());
        m_spares << code;
    }
    m_remapped.clear();
    if (m_neutral) {
        xcb_xkb_latch_lock_state(m_c, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK, m_savedLocks & XCB_MOD_MASK_LOCK, 1,
                                 m_savedGroup, 0, 0, 0);
        m_neutral = false;
    }
    sync();
}

quint32 KeyTyper::keysymFor(char32_t codePoint) {
    if ((codePoint >= 0x20 && codePoint <= 0x7e) || (codePoint >= 0xa0 && codePoint <= 0xff)) return codePoint;
    return 0x1000000 + quint32(codePoint);
}

bool KeyTyper::typing() { return g_typing.load(); }

void KeyTyper::setTyping(bool on) { g_typing.store(on); }
