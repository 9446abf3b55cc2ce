#include "platform/x11/RootPropertyWatch.h"

#include "platform/x11/X11.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

RootPropertyWatch::RootPropertyWatch(const char* property, QObject* parent) : QObject(parent) {
    if (!X11::connection()) return;
    m_x11 = true;
    m_property = X11::atom(property);
    // Add property changes to the root's mask without replacing what Qt or another watcher chose.
    X11::selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

RootPropertyWatch::~RootPropertyWatch() {
    if (m_x11 && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool RootPropertyWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
    // Tell after the event is handled, once for a burst.
    if (p->atom == m_property && p->window == X11::rootWindow() && !m_queued) {
        m_queued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_queued = false;
                emit changed();
            },
            Qt::QueuedConnection);
    }
    return false;
}
