#include "platform/RootPropertyWatch.h"

#include "platform/X11.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>

RootPropertyWatch::RootPropertyWatch(const char* property, QObject* parent) : QObject(parent) {
    xcb_connection_t* c = X11::connection();
    if (!c) return;
    m_x11 = true;
    m_property = X11::atom(property);
    // Add property changes to the root's mask without replacing what Qt or another watcher chose.
    const xcb_window_t root = X11::rootWindow();
    xcb_generic_error_t* error = nullptr;
    auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), &error);
    std::free(error);
    const uint32_t mask = (attrs ? attrs->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attrs);
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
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
