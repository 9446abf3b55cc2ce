#include "platform/x11/Compositing.h"

#include "platform/x11/X11.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// Not every compositor announces itself with a MANAGER message; this catches the quiet ones.
constexpr int kPollMs = 3000;
} // namespace

Compositing& Compositing::shared() {
    static Compositing* instance = new Compositing;
    return *instance;
}

Compositing::Compositing() {
    if (!X11::connection()) return;
    m_x11 = true;
    m_selection = X11::atom(QString("_NET_WM_CM_S%1").arg(X11::screenNumber()).toLatin1().constData());
    // Managers announce a new owner with a MANAGER client message to the root window's structure
    // listeners. Add to our mask on the root; never replace what Qt selected there.
    X11::selectRootEvents(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(&m_poll, &QTimer::timeout, this, &Compositing::refresh);
    m_poll.start(kPollMs);
    m_active = false;
    refresh();
}

Compositing::~Compositing() {
    if (m_x11 && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void Compositing::refresh() {
    xcb_connection_t* c = X11::connection();
    if (!c || !m_selection) return;
    auto* reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr);
    const uint32_t owner = reply ? reply->owner : 0;
    std::free(reply);
    if (owner != m_owner && owner) {
        // Its window goes away with the compositor: hear of it at once.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Checked: the owner may already be gone, which is no error of ours.
        xcb_discard_reply(c, xcb_change_window_attributes_checked(c, owner, XCB_CW_EVENT_MASK, &mask).sequence);
        xcb_flush(c);
    }
    m_owner = owner;
    const bool active = owner != 0;
    if (active == m_active) return;
    m_active = active;
    emit activeChanged(active);
}

bool Compositing::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
        auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (m->format == 32 && m->type == X11::atom("MANAGER") && m->data.data32[1] == m_selection)
            QMetaObject::invokeMethod(this, &Compositing::refresh, Qt::QueuedConnection);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        if (m_owner && d->window == m_owner)
            QMetaObject::invokeMethod(this, &Compositing::refresh, Qt::QueuedConnection);
        break;
    }
    default: break;
    }
    return false;
}
