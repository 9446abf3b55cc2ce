#include "platform/x11/GlobalHotKeys.h"

#include "platform/x11/KeyCodes.h"
#include "platform/x11/WindowActivation.h"
#include "platform/x11/X11.h"
#include "platform/x11/X11Keyboard.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
// The XKB header names a member "explicit", which C++ reserves.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace {
// Without this a held key repeats as release and press pairs, and every repeat would run the
// action again; with it repeats come as presses only, which the table ignores until a release.
void askForDetectableRepeat(xcb_connection_t* c) {
    std::free(xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr));
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_discard_reply(c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0).sequence);
}
} // namespace

GlobalHotKeys& GlobalHotKeys::shared() {
    static GlobalHotKeys* instance = new GlobalHotKeys;
    return *instance;
}

GlobalHotKeys::GlobalHotKeys() {
    m_heldPoll.setInterval(50);
    connect(&m_heldPoll, &QTimer::timeout, this, &GlobalHotKeys::pollHeldKey);
    // A layout switch sends several mapping events in a row.
    m_mappingSettle.setSingleShot(true);
    m_mappingSettle.setInterval(100);
    connect(&m_mappingSettle, &QTimer::timeout, this, &GlobalHotKeys::mappingChanged);
    xcb_connection_t* c = X11::connection();
    if (!c) return;
    m_available = true;
    m_root = X11::rootWindow();
    m_table.setLockMask(KeyCodes::XLock | X11Keyboard::numLockMask());
    askForDetectableRepeat(c);
    if (const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id); xkb && xkb->present)
        m_xkbEvent = xkb->first_event;
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotKeys::~GlobalHotKeys() {
    if (!m_available) return;
    ungrabAll();
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

HotKeyGrabber::Grab GlobalHotKeys::grab(quint32 id, quint16 keyCode, quint32 flags) {
    xcb_connection_t* c = X11::connection();
    if (!m_available || !c) return Grab::Unusable;
    const std::optional<quint32> sym = KeyCodes::keysym(keyCode);
    if (!sym) return Grab::Unusable;
    const quint8 keycode = X11Keyboard::keycodeFor(*sym);
    if (keycode == 0) return Grab::Unusable;
    const quint16 modifiers = KeyCodes::grabModifiers(flags);
    if (m_table.contains(keycode, modifiers)) return Grab::Unusable;

    const QList<quint16> variants = m_table.variants(modifiers);
    QList<xcb_void_cookie_t> cookies;
    for (quint16 v : variants)
        cookies << xcb_grab_key_checked(c, 0, m_root, v, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool refused = false, taken = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            // BadAccess: another client holds the combination. Any other error leaves it just as
            // unusable, but nobody else is to blame.
            refused = true;
            if (error->error_code == XCB_ACCESS) taken = true;
            std::free(error);
        }
    }
    if (refused) {
        // Ungrabbing touches only this client's grabs, so the other program keeps its own.
        for (quint16 v : variants) xcb_ungrab_key(c, keycode, m_root, v);
        xcb_flush(c);
        return taken ? Grab::Taken : Grab::Unusable;
    }
    m_table.add(id, keycode, modifiers);
    return Grab::Grabbed;
}

void GlobalHotKeys::ungrabAll() {
    m_heldPoll.stop();
    m_activeKey.reset();
    xcb_connection_t* c = X11::connection();
    if (!m_available || !c) return;
    for (const HotKeyTable::Grab& g : m_table.grabs())
        for (quint16 v : m_table.variants(g.modifiers)) xcb_ungrab_key(c, g.keycode, m_root, v);
    m_table.clear();
    xcb_flush(c);
}

void GlobalHotKeys::releaseActiveGrab() {
    xcb_connection_t* c = X11::connection();
    if (!c || !m_activeKey) return;
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    m_heldKey = *m_activeKey;
    m_activeKey.reset();
    m_heldPoll.start();
}

void GlobalHotKeys::pollHeldKey() {
    xcb_connection_t* c = X11::connection();
    if (!c || !m_table.isDown(m_heldKey)) {
        m_heldPoll.stop();
        return;
    }
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!reply) return;
    const bool down = reply->keys[m_heldKey / 8] & (1 << (m_heldKey % 8));
    std::free(reply);
    if (!down) {
        m_table.release(m_heldKey);
        m_heldPoll.stop();
    }
}

// Qt's connection selects XKB's map events, which then replace the core MappingNotify; either
// may arrive, depending on the server.
bool GlobalHotKeys::isMappingChange(const void* raw) const {
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    const quint8 type = event->response_type & ~0x80;
    if (type == XCB_MAPPING_NOTIFY)
        return reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request != XCB_MAPPING_POINTER;
    if (m_xkbEvent == 0 || type != m_xkbEvent) return false;
    const quint8 xkbType = event->pad0; // every XKB event carries its kind in the second byte
    return xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY;
}

void GlobalHotKeys::mappingChanged() {
    m_table.setLockMask(KeyCodes::XLock | X11Keyboard::numLockMask());
    if (onMappingChanged) onMappingChanged();
}

bool GlobalHotKeys::handleEvent(const void* raw) {
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    const quint8 type = event->response_type & ~0x80;
    if (isMappingChange(raw)) {
        // Qt needs the event too: never swallowed.
        m_mappingSettle.start();
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // Nothing else selects key events on the root, so a key event there comes from a grab.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != m_root) return false;
    // Qt never sees this press, yet a window opened for it must carry its time.
    if (type == XCB_KEY_PRESS) WindowActivation::noteUserTime(key->time);
    if (type == XCB_KEY_RELEASE) {
        m_table.release(key->detail);
        if (m_activeKey == key->detail) m_activeKey.reset();
        return true;
    }
    const bool repeatAfterRelease = m_heldPoll.isActive() && m_heldKey == key->detail;
    if (const std::optional<quint32> id = m_table.press(key->detail, key->state)) {
        m_activeKey = key->detail;
        if (onPressed) onPressed(*id);
    } else if (repeatAfterRelease) {
        // A repeat of a key whose grab was handed back starts the grab again: hand it back again.
        xcb_ungrab_keyboard(X11::connection(), XCB_CURRENT_TIME);
        xcb_flush(X11::connection());
    }
    return true;
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_available || eventType != "xcb_generic_event_t") return false;
    return handleEvent(message);
}
