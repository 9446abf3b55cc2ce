#include "platform/x11/CapsLock.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QtConcurrent>

#include <xcb/xcb.h>
// The XKB protocol header names a field `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace {

struct Opened {
    xcb_connection_t* connection = nullptr;
    quint8 firstEvent = 0;
    bool on = false;
};

// Round trips to the server: run on a worker.
Opened open(const QByteArray& display) {
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return {};
    }
    const auto fail = [c] {
        xcb_disconnect(c);
        return Opened{};
    };
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!ext || !ext->present) return fail();
    xcb_xkb_use_extension_reply_t* use =
        xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
    const bool supported = use && use->supported;
    std::free(use);
    if (!supported) return fail();
    xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0,
                          XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, nullptr);
    xcb_xkb_get_state_reply_t* state =
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    if (!state) return fail();
    const bool on = state->lockedMods & XCB_MOD_MASK_LOCK;
    std::free(state);
    return {c, ext->first_event, on};
}

} // namespace

CapsLock& CapsLock::shared() {
    static CapsLock* instance = [] {
        const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
        return new CapsLock(x11 ? qgetenv("DISPLAY") : QByteArray());
    }();
    return *instance;
}

CapsLock::CapsLock(const QByteArray& display, QObject* parent) : QObject(parent) {
    if (display.isEmpty()) return;
    QPointer<CapsLock> self(this);
    auto future = QtConcurrent::run([display] { return open(display); });
    future.then(this, [self](Opened o) {
        if (!self) {
            if (o.connection) xcb_disconnect(o.connection);
            return;
        }
        if (o.connection) self->attach(o.connection, o.firstEvent, o.on);
    });
}

CapsLock::~CapsLock() {
    delete m_notifier;
    if (m_connection) xcb_disconnect(m_connection);
}

void CapsLock::attach(xcb_connection_t* connection, quint8 firstEvent, bool on) {
    m_connection = connection;
    m_firstEvent = firstEvent;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CapsLock::drain);
    setState(on);
    // Events may already sit in the connection's queue from the set-up replies.
    drain();
}

void CapsLock::drain() {
    if (!m_connection) return;
    while (xcb_generic_event_t* ev = xcb_poll_for_event(m_connection)) {
        if ((ev->response_type & 0x7f) == m_firstEvent) {
            const auto* any = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(ev);
            if (any->xkbType == XCB_XKB_STATE_NOTIFY) setState(bool(any->lockedMods & XCB_MOD_MASK_LOCK));
        }
        std::free(ev);
    }
    if (xcb_connection_has_error(m_connection)) {
        // The server went away: the state is unknown from now on.
        m_notifier->setEnabled(false);
        setState(std::nullopt);
    }
}

void CapsLock::setState(std::optional<bool> on) {
    if (m_state == on) return;
    m_state = on;
    if (on) emit stateChanged(*on);
}
