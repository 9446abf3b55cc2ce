/*
 * Asks the X server to report owner changes of one selection and turns each report into a queued
 * signal. start() checks XFixes, makes the window the notices are addressed to, subscribes and
 * only then installs the event filter. nativeEventFilter() picks this watch's notices out of Qt's
 * event stream, and the destructor undoes both the filter and the window.
 */
#include "platform/x11/SelectionWatch.h"

#include "platform/x11/X11.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

SelectionWatch::SelectionWatch(QByteArray selection, QObject* parent) : QObject(parent), m_name(std::move(selection)) {}

SelectionWatch::~SelectionWatch() {
    if (m_active && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_window)
        if (xcb_connection_t* c = X11::connection()) {
            xcb_destroy_window(c, m_window);
            xcb_flush(c);
        }
}

bool SelectionWatch::start() {
    // There is one attempt per object: after a failure later calls return false without asking the
    // server again.
    if (m_started) return m_active;
    m_started = true;
    xcb_connection_t* c = X11::connection();
    if (!c) return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present) return false;
    // XFixes expects a client to state its version before it makes other requests, so this comes
    // before the subscription.
    auto* version = xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr);
    if (!version) return false;
    std::free(version);
    m_xfixesEvent = ext->first_event;
    m_selection = X11::atom(m_name.constData());
    if (!m_selection) return false;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    m_window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_xfixes_select_selection_input(c, m_window, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_active = true;
    return true;
}

bool SelectionWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) return false;
    auto* n = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
    // Another watch in this program receives the same event type, so both the window and the
    // selection have to match.
    if (n->window != m_window || n->selection != m_selection) return false;
    // The time of the notice itself: an owner may claim the selection with a time of its own past.
    const quint32 at = n->timestamp;
    // Every window this connection makes has an id from its own range.
    const xcb_setup_t* setup = xcb_get_setup(X11::connection());
    // With base 0x04a00000 and mask 0x001fffff, owner 0x04a00007 reduces to the base and is ours,
    // while 0x03c00007 reduces to 0x03c00000 and is not. A selection left without an owner is not
    // ours either.
    const bool ours = n->owner != XCB_NONE && (n->owner & ~setup->resource_id_mask) == setup->resource_id_base;
    // The values are copied because the event does not outlive this call, and with `this` as
    // context the call is dropped if the watch is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, at, ours] { emit ownerChanged(at, ours); }, Qt::QueuedConnection);
    return false;
}
