#include "platform/x11/LockerWindows.h"

#include "platform/x11/X11.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

const QStringList& lockers() {
    static const QStringList names{QStringLiteral("i3lock"), QStringLiteral("xsecurelock")};
    return names;
}

QByteArray wmClass(xcb_connection_t* c, uint32_t window) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr),
        &std::free);
    if (!reply || reply->format != 8) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// The process behind the window's X client, as the server knows it; 0 for a client that is not
// local or a server without the resource extension.
uint32_t clientPid(xcb_connection_t* c, uint32_t window) {
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    Reply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr), &std::free);
    if (!reply) return 0;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem; xcb_res_client_id_value_next(&it)) {
        if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
        if (xcb_res_client_id_value_value_length(it.data) < 1) continue;
        return *xcb_res_client_id_value_value(it.data);
    }
    return 0;
}

} // namespace

LockerWindows::LockerWindows(QObject* parent) : QObject(parent) {
    xcb_connection_t* c = X11::connection();
    if (!c || !QCoreApplication::instance()) return;
    m_x11 = true;
    X11::selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // A locker already on screen when we start; the questions about all windows go out at once.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, X11::rootWindow()), nullptr),
                                       &std::free);
    if (!tree) return;
    const xcb_window_t* ids = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    QList<xcb_get_window_attributes_cookie_t> attributes;
    QList<xcb_get_property_cookie_t> classes;
    for (int i = 0; i < count; ++i) {
        attributes << xcb_get_window_attributes(c, ids[i]);
        classes << xcb_get_property(c, 0, ids[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
    }
    QList<uint32_t> named;
    for (int i = 0; i < count; ++i) {
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributes[i], nullptr),
                                                   &std::free);
        Reply<xcb_get_property_reply_t> p(xcb_get_property_reply(c, classes[i], nullptr), &std::free);
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && p && p->format == 8 &&
            lockerOf(QByteArray(static_cast<const char*>(xcb_get_property_value(p.get())),
                                xcb_get_property_value_length(p.get()))))
            named << ids[i];
    }
    for (uint32_t w : named)
        if (isLocker(w)) m_windows.insert(w);
    m_told = present();
}

LockerWindows::~LockerWindows() {
    if (m_x11 && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<QString> LockerWindows::lockerOf(const QByteArray& value) {
    // The class is the second of the two texts; some clients leave out the closing zero.
    const QList<QByteArray> parts = value.split('\0');
    if (parts.size() < 2) return std::nullopt;
    const QString name = QString::fromLatin1(parts.at(1));
    if (!lockers().contains(name)) return std::nullopt;
    return name;
}

bool LockerWindows::runs(const QString& executable, const QString& locker) {
    if (executable.isEmpty()) return false;
    // The system's own program: a copy of the user's (or one only the user can change) is no proof.
    const QFileInfo exe(executable);
    const auto othersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return exe.fileName() == locker && exe.isFile() && exe.ownerId() == 0 && !(exe.permissions() & othersWrite);
}

bool LockerWindows::isLocker(uint32_t window) const {
    xcb_connection_t* c = X11::connection();
    const std::optional<QString> name = lockerOf(wmClass(c, window));
    if (!name) return false;
    const uint32_t pid = clientPid(c, window);
    if (pid == 0) return false;
    return runs(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(), *name);
}

void LockerWindows::update(uint32_t window, bool mapped) {
    if (mapped ? isLocker(window) : m_windows.contains(window)) {
        if (mapped)
            m_windows.insert(window);
        else
            m_windows.remove(window);
    }
    if (present() == m_told || m_queued) return;
    // Told after the event is handled: a listener may ask the server again.
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            if (present() == m_told) return;
            m_told = present();
            emit changed(m_told);
        },
        Qt::QueuedConnection);
}

bool LockerWindows::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint32_t root = X11::rootWindow();
    switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY: {
        auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (e->event == root) update(e->window, true);
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        if (e->event == root) update(e->window, false);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        if (e->event == root) update(e->window, false);
        break;
    }
    default: break;
    }
    return false;
}
