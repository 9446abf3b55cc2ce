/*
 * Turns property changes on the X11 root window into signals for the active window and the client
 * list, and can ask for windows to be minimised. The event filter only queues work; reread() then
 * fetches the active window and compares it with m_last. Without an X connection no filter is
 * installed and the object stays silent.
 */
#include "platform/x11/ActiveWindowWatch.h"

#include "platform/x11/X11.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// ICCCM's WM_STATE value for a minimised window.
constexpr uint32_t kIconicState = 3;
} // namespace

ActiveWindowWatch::ActiveWindowWatch(QObject* parent) : QObject(parent) {
    if (!X11::connection()) return;
    m_x11 = true;
    m_property = X11::atom("_NET_ACTIVE_WINDOW");
    m_clients = X11::atom("_NET_CLIENT_LIST");
    // The window manager writes the property on the root; add property changes to our mask there
    // without replacing what Qt selected.
    X11::selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
    // Read after the events are selected, so a later change is sure to bring an event.
    m_last = active();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ActiveWindowWatch::~ActiveWindowWatch() {
    if (m_x11 && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

WId ActiveWindowWatch::active() const {
    xcb_connection_t* c = X11::connection();
    if (!c || !m_property) return 0;
    xcb_generic_error_t* error = nullptr;
    auto* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, X11::rootWindow(), m_property, XCB_ATOM_WINDOW, 0, 1), &error);
    std::free(error);
    const QList<uint32_t> values = X11::values32(reply, XCB_ATOM_WINDOW);
    std::free(reply);
    return values.isEmpty() ? 0 : values.first();
}

void ActiveWindowWatch::reread() {
    // Cleared before the read, so a change that arrives from now on queues another one.
    m_queued = false;
    const WId now = active();
    if (now == m_last) return;
    m_last = now;
    // Zero, meaning no active window, is reported by this signal alone; activated() follows only
    // for a real window.
    emit activeChanged(now);
    if (now) emit activated(now);
}

bool ActiveWindowWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off so that they match too.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
    // Read after the event is handled: no round trip inside Qt's event dispatch, and a burst of
    // changes reads once.
    if (p->window != X11::rootWindow()) return false;
    if (p->atom == m_property && !m_queued) {
        m_queued = true;
        QMetaObject::invokeMethod(this, &ActiveWindowWatch::reread, Qt::QueuedConnection);
    }
    // The atom is checked as well, because zero would mean that it is not known.
    if (p->atom == m_clients && m_clients && !m_clientsQueued) {
        m_clientsQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_clientsQueued = false;
                emit clientsChanged();
            },
            Qt::QueuedConnection);
    }
    // The event is not consumed, so Qt and other filters still see it.
    return false;
}

bool ActiveWindowWatch::iconify(const QList<WId>& windows) {
    xcb_connection_t* c = X11::connection();
    if (!c) return false;
    const uint32_t changeState = X11::atom("WM_CHANGE_STATE");
    for (WId w : windows) X11::sendToRoot(c, X11::rootWindow(), uint32_t(w), changeState, {kIconicState});
    // True means the requests went out; whether a window is minimised is up to the window manager.
    return xcb_flush(c) > 0;
}
