#include "platform/x11/PrimarySelection.h"

#include "platform/x11/SelectionWatch.h"
#include "platform/x11/X11.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

PrimarySelection& PrimarySelection::shared() {
    static PrimarySelection* instance = new PrimarySelection(QCoreApplication::instance());
    return *instance;
}

PrimarySelection::PrimarySelection(QObject* parent) : QObject(parent) {}

PrimarySelection::~PrimarySelection() {
    if (m_active && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_window)
        if (xcb_connection_t* c = X11::connection()) {
            xcb_destroy_window(c, m_window);
            xcb_flush(c);
        }
}

bool PrimarySelection::start() {
    if (m_started) return m_active;
    m_started = true;
    xcb_connection_t* c = X11::connection();
    if (!c) return false;
    m_watch = new SelectionWatch("PRIMARY", this);
    if (!m_watch->start()) return false;
    connect(m_watch, &SelectionWatch::ownerChanged, this, [this] {
        ++m_changes;
        emit ownerChanged();
    });
    m_primary = XCB_ATOM_PRIMARY;
    m_utf8 = X11::atom("UTF8_STRING");
    m_property = X11::atom("LUMBRA_PRIMARY");
    // An unmapped window of our own: the answers come to it.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    m_window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_active = true;
    return true;
}

void PrimarySelection::read(std::function<void(std::optional<QString>)> done, int timeoutMs) {
    if (m_done) answer(std::nullopt); // the older read is overtaken
    xcb_connection_t* c = X11::connection();
    if (!m_active || !c) {
        QMetaObject::invokeMethod(
            this, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    m_done = std::move(done);
    m_triedLatin1 = false;
    const quint64 request = ++m_request;
    xcb_convert_selection(c, m_window, m_primary, m_utf8, m_property, XCB_CURRENT_TIME);
    xcb_flush(c);
    QPointer<PrimarySelection> self(this);
    QTimer::singleShot(timeoutMs, this, [self, request] {
        if (self && self->m_request == request && self->m_done) self->answer(std::nullopt);
    });
}

void PrimarySelection::answer(std::optional<QString> text) {
    if (!m_done) return;
    auto done = std::move(m_done);
    m_done = nullptr;
    ++m_request;
    done(std::move(text));
}

void PrimarySelection::fetch(uint32_t property, uint32_t type) {
    xcb_connection_t* c = X11::connection();
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 1, m_window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxBytes / 4 + 1), nullptr);
    std::optional<QString> text;
    // INCR (a transfer in pieces) means a selection larger than any we act on.
    if (reply && reply->format == 8 && reply->type == type && reply->bytes_after == 0) {
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
        const int length = xcb_get_property_value_length(reply);
        if (length <= kMaxBytes)
            text = type == m_utf8 ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);
    }
    std::free(reply);
    xcb_flush(c);
    answer(std::move(text));
}

bool PrimarySelection::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) == XCB_SELECTION_NOTIFY) {
        auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(event);
        if (n->requestor != m_window || n->selection != m_primary || !m_done) return false;
        if (n->property == XCB_ATOM_NONE) {
            // No UTF-8 on offer: the classic Latin-1 text, once.
            if (n->target == m_utf8 && !m_triedLatin1) {
                m_triedLatin1 = true;
                xcb_connection_t* c = X11::connection();
                xcb_convert_selection(c, m_window, m_primary, XCB_ATOM_STRING, m_property, XCB_CURRENT_TIME);
                xcb_flush(c);
            } else {
                answer(std::nullopt);
            }
            return true;
        }
        fetch(n->property, n->target == m_utf8 ? m_utf8 : uint32_t(XCB_ATOM_STRING));
        return true;
    }
    return false;
}
