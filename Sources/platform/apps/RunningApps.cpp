#include "platform/apps/RunningApps.h"

#include "platform/apps/AppIdentity.h"
#include "platform/apps/DesktopEntries.h"
#include "platform/x11/X11.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

#include <xcb/xcb.h>

#include <poll.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace RunningApps {

namespace {

constexpr int kMaxAncestry = 16;
constexpr qint64 kMaxEntryBytes = 1 << 20;

// --- desktop entries ---

// Every desktop entry of the application folders by lower-case id and by lower-case
// StartupWMClass. Rebuilt when the folders or their listings change.
struct Index {
    QStringList folders;
    QHash<QString, qint64> stamps; // each folder read, with its change time (-1: missing)
    QHash<QString, DesktopEntries::Entry> byID;
    QHash<QString, QString> byWMClass;
};

qint64 stamp(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

bool stale(const Index& index) {
    if (index.folders != DesktopEntries::folders()) return true;
    for (auto it = index.stamps.constBegin(); it != index.stamps.constEnd(); ++it)
        if (stamp(it.key()) != it.value()) return true;
    return false;
}

Index build() {
    Index index;
    index.folders = DesktopEntries::folders();
    QSet<QString> seen;
    for (const QString& folder : index.folders) {
        index.stamps.insert(folder, stamp(folder));
        QDirIterator dirs(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext()) index.stamps.insert(dirs.next(), stamp(dirs.filePath()));
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // "vendor/app.desktop" has the id "vendor-app".
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(8);
            id.replace(u'/', u'-');
            const QString key = id.toLower();
            // The first file of an id decides, even a hidden one.
            if (seen.contains(key)) continue;
            seen.insert(key);
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const auto entry = DesktopEntries::parse(id, path, f.read(kMaxEntryBytes));
            if (!entry) continue;
            index.byID.insert(key, *entry);
            if (!entry->startupWMClass.isEmpty() && !index.byWMClass.contains(entry->startupWMClass.toLower()))
                index.byWMClass.insert(entry->startupWMClass.toLower(), key);
        }
    }
    return index;
}

QMutex g_indexLock;

// A copy of the current index; rebuilt first when it is out of date.
std::shared_ptr<const Index> currentIndex() {
    // Never destroyed: a worker may still be listing while the program exits.
    static auto* index = new std::shared_ptr<const Index>;
    QMutexLocker lock(&g_indexLock);
    if (!*index || stale(**index)) *index = std::make_shared<const Index>(build());
    return *index;
}

std::optional<DesktopEntries::Entry> entryFor(const Index& index, const Window& w, const QString& executable) {
    const auto byID = [&](const QString& id) -> std::optional<DesktopEntries::Entry> {
        if (id.isEmpty()) return std::nullopt;
        auto it = index.byID.constFind(id.toLower());
        if (it == index.byID.constEnd()) return std::nullopt;
        return *it;
    };
    // An application that names its entry says best; then an entry that claims the window's
    // class (web applications share the browser's class but not its instance); then ids.
    if (auto e = byID(w.gtkID)) return e;
    for (const QString& c : {w.instance, w.windowClass})
        if (!c.isEmpty())
            if (auto it = index.byWMClass.constFind(c.toLower()); it != index.byWMClass.constEnd()) return byID(*it);
    for (const QString& id : {w.instance, w.windowClass, executable})
        if (auto e = byID(id)) return e;
    return std::nullopt;
}

// --- the X connection ---

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

const char* const kAtomNames[] = {
    "_NET_CLIENT_LIST",           "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW",          "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",        "_NET_WM_WINDOW_TYPE_DOCK",  "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR", "_GTK_APPLICATION_ID"};
enum AtomIndex { ClientList, Stacking, Active, Pid, Type, TypeDock, TypeDesktop, State, SkipTaskbar, GtkID, AtomCount };

// Our own connection to Qt's display, so any thread may ask, and a window that vanishes while we
// read it costs no error in Qt's queue. One caller at a time.
struct Session {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t atoms[AtomCount] = {};

    void close() {
        if (c) xcb_disconnect(c);
        c = nullptr;
        stamp = 0;
    }
    bool open() {
        if (!X11::available()) return false;
        if (c && !xcb_connection_has_error(c)) return true;
        close();
        int screen = 0;
        c = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(c)) {
            close();
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (; it.rem && screen > 0; --screen) xcb_screen_next(&it);
        root = it.rem ? it.data->root : 0;
        xcb_intern_atom_cookie_t cookies[AtomCount];
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(kAtomNames[i])), kAtomNames[i]);
        for (int i = 0; i < AtomCount; ++i) {
            Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookies[i], nullptr));
            atoms[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        if (!root) close();
        return c != nullptr;
    }
    xcb_get_property_cookie_t ask(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t longs) {
        return xcb_get_property(c, 0, w, property, type, 0, longs);
    }
    // The reply, none when the window is gone (the error is dropped with it).
    Reply<xcb_get_property_reply_t> take(xcb_get_property_cookie_t cookie) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, cookie, &error));
        std::free(error);
        return r;
    }
    void dropEvents() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
    }
    // The server's time now, from the change of an empty property on a window of our own; 0 when
    // no answer comes. A window manager may weigh an activation stamped CurrentTime against the
    // last time it saw, which can lag far behind.
    uint32_t now() {
        if (!stamp) {
            stamp = xcb_generate_id(c);
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(c, 0, stamp, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                              XCB_CW_EVENT_MASK, &mask);
        }
        dropEvents();
        xcb_change_property(c, XCB_PROP_MODE_APPEND, stamp, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        if (xcb_flush(c) <= 0) return 0;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        for (int waits = 0; waits < 10;) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                uint32_t time = 0;
                if ((e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                    const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                    if (p->window == stamp) time = p->time;
                }
                std::free(e);
                if (time) return time;
                continue;
            }
            if (xcb_connection_has_error(c)) return 0;
            if (::poll(&fd, 1, 100) <= 0) ++waits;
        }
        return 0;
    }
    xcb_window_t stamp = 0;
};

QMutex g_sessionLock;
Session& session() {
    // Never destroyed, for the same reason; the connection closes with the process.
    static auto* s = new Session;
    return *s;
}

QByteArray bytesOf(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 8) return {};
    auto* r = const_cast<xcb_get_property_reply_t*>(reply);
    return QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
}

struct Snapshot {
    QList<Window> clients;
    QList<WId> stacking;
    WId active = 0;
};

std::optional<Snapshot> snapshot() {
    QMutexLocker lock(&g_sessionLock);
    Session& s = session();
    if (!s.open()) return std::nullopt;
    const auto clients = s.ask(s.root, s.atoms[ClientList], XCB_ATOM_WINDOW, 4096);
    const auto stacking = s.ask(s.root, s.atoms[Stacking], XCB_ATOM_WINDOW, 4096);
    const auto active = s.ask(s.root, s.atoms[Active], XCB_ATOM_WINDOW, 1);
    Snapshot snap;
    for (uint32_t id : X11::values32(s.take(clients).get(), XCB_ATOM_WINDOW)) {
        Window w;
        w.id = id;
        snap.clients.append(w);
    }
    for (uint32_t w : X11::values32(s.take(stacking).get(), XCB_ATOM_WINDOW)) snap.stacking.append(w);
    const QList<uint32_t> activeWindow = X11::values32(s.take(active).get(), XCB_ATOM_WINDOW);
    snap.active = activeWindow.isEmpty() ? 0 : activeWindow.first();

    // All questions about all windows first, then the answers: one wait for the lot.
    struct Asked {
        xcb_get_property_cookie_t pid, machine, wmClass, gtkID, type, state;
    };
    QList<Asked> asked;
    for (const Window& w : snap.clients) {
        const auto id = xcb_window_t(w.id);
        asked.append({s.ask(id, s.atoms[Pid], XCB_ATOM_CARDINAL, 1),
                      s.ask(id, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 256),
                      s.ask(id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256),
                      s.ask(id, s.atoms[GtkID], XCB_GET_PROPERTY_TYPE_ANY, 256),
                      s.ask(id, s.atoms[Type], XCB_ATOM_ATOM, 32), s.ask(id, s.atoms[State], XCB_ATOM_ATOM, 64)});
    }
    for (qsizetype i = 0; i < snap.clients.size(); ++i) {
        Window& w = snap.clients[i];
        const Asked& a = asked[i];
        if (const QList<uint32_t> pid = X11::values32(s.take(a.pid).get(), XCB_ATOM_CARDINAL); !pid.isEmpty() && pid[0])
            w.pid = pid[0];
        w.machine = QString::fromLatin1(bytesOf(s.take(a.machine).get())).section(QChar(0), 0, 0);
        const QList<QByteArray> wmClass = bytesOf(s.take(a.wmClass).get()).split('\0');
        w.instance = wmClass.size() > 0 ? QString::fromLatin1(wmClass[0]) : QString();
        w.windowClass = wmClass.size() > 1 ? QString::fromLatin1(wmClass[1]) : QString();
        w.gtkID = QString::fromUtf8(bytesOf(s.take(a.gtkID).get())).section(QChar(0), 0, 0);
        const QList<uint32_t> types = X11::values32(s.take(a.type).get(), XCB_ATOM_ATOM);
        const QList<uint32_t> states = X11::values32(s.take(a.state).get(), XCB_ATOM_ATOM);
        w.taskbar = !types.contains(s.atoms[TypeDock]) && !types.contains(s.atoms[TypeDesktop]) &&
                    !states.contains(s.atoms[SkipTaskbar]);
    }
    s.dropEvents();
    return snap;
}

QString executableOf(qint64 pid) {
    QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (target.endsWith(QLatin1String(" (deleted)"))) target.chop(10);
    return QFileInfo(target).fileName();
}

QHash<WId, Window> byID(const QList<Window>& windows) {
    QHash<WId, Window> out;
    for (const Window& w : windows) out.insert(w.id, w);
    return out;
}

App& named(App& app, const QHash<WId, Window>& windows) {
    const Naming n = name(windows.value(app.windows.first()), executableOf(app.pid));
    app.bundleID = n.bundleID;
    app.name = n.name;
    app.iconName = n.iconName;
    return app;
}

// The regular applications, unnamed, with the window facts behind them.
QList<App> grouped(const Snapshot& snap) { return group(snap.clients, snap.stacking, QSysInfo::machineHostName()); }

} // namespace

QList<App> group(const QList<Window>& clients, const QList<WId>& stacking, const QString& host) {
    QList<App> out;
    QHash<qint64, qsizetype> byPid;
    for (const Window& w : clients) {
        if (!w.pid || *w.pid <= 0 || !w.taskbar) continue;
        if (!w.machine.isEmpty() && w.machine.compare(host, Qt::CaseInsensitive) != 0) continue;
        auto it = byPid.constFind(*w.pid);
        if (it == byPid.constEnd()) {
            it = byPid.insert(*w.pid, out.size());
            out.append(App{*w.pid, std::nullopt, {}, {}, {}});
        }
        out[*it].windows.append(w.id);
    }
    // Top-most first; a window the stacking list does not know goes last.
    for (App& app : out)
        std::stable_sort(app.windows.begin(), app.windows.end(),
                         [&](WId a, WId b) { return stacking.lastIndexOf(a) > stacking.lastIndexOf(b); });
    return out;
}

Naming name(const Window& w, const QString& executable) {
    const std::shared_ptr<const Index> index = currentIndex();
    auto entry = entryFor(*index, w, executable);
    const QStringList names{entry ? entry->id : QString(), w.gtkID, w.instance, w.windowClass, executable};
    Naming n;
    // The same rule as for audio streams: the alias table first, else the most specific name.
    for (const QString& candidate : names)
        if ((n.bundleID = AppIdentity::bundleID(candidate))) break;
    if (n.bundleID && !entry) {
        // A known application whose window names none of its entries (a Flatpak build, say).
        for (const QString& id : AppIdentity::linuxNames(*n.bundleID))
            if (auto it = index->byID.constFind(id.toLower()); it != index->byID.constEnd()) {
                entry = *it;
                break;
            }
    }
    if (!n.bundleID)
        for (const QString& candidate : names)
            if (!candidate.trimmed().isEmpty()) {
                n.bundleID = candidate.trimmed();
                break;
            }
    if (entry) n.iconName = entry->icon;
    for (const QString& candidate : {entry ? entry->name : QString(), w.windowClass, w.instance, executable})
        if (!candidate.isEmpty()) {
            n.name = candidate;
            break;
        }
    return n;
}

QList<App> list() {
    const auto snap = snapshot();
    if (!snap) return {};
    QList<App> apps = grouped(*snap);
    const QHash<WId, Window> windows = byID(snap->clients);
    for (App& app : apps) named(app, windows);
    return apps;
}

std::optional<App> withPid(qint64 pid) {
    const auto snap = snapshot();
    if (!snap) return std::nullopt;
    for (App& app : grouped(*snap))
        if (app.pid == pid) return named(app, byID(snap->clients));
    return std::nullopt;
}

std::optional<App> firstWithBundleID(const QString& bundleID) {
    const auto snap = snapshot();
    if (!snap) return std::nullopt;
    const QHash<WId, Window> windows = byID(snap->clients);
    for (App& app : grouped(*snap))
        if (named(app, windows).bundleID == bundleID) return app;
    return std::nullopt;
}

std::optional<App> frontmost() {
    const auto snap = snapshot();
    if (!snap || !snap->active) return std::nullopt;
    const QHash<WId, Window> windows = byID(snap->clients);
    // A dialog or palette of an application still makes that application the front one.
    const auto active = windows.constFind(snap->active);
    if (active == windows.constEnd() || !active->pid) return std::nullopt;
    for (App& app : grouped(*snap))
        if (app.pid == *active->pid) return named(app, windows);
    return std::nullopt;
}

bool activate(const App& app) {
    if (app.windows.isEmpty()) return false;
    QMutexLocker lock(&g_sessionLock);
    Session& s = session();
    if (!s.open()) return false;
    // Source 2: a pager or taskbar acting for the user, which window managers obey without the
    // focus-stealing checks they apply to applications.
    const uint32_t sourcePager = 2;
    X11::sendToRoot(s.c, s.root, uint32_t(app.windows.first()), s.atoms[Active], {sourcePager, s.now(), 0});
    const bool sent = xcb_flush(s.c) > 0;
    s.dropEvents();
    return sent;
}

QList<qint64> ancestry(qint64 pid) {
    QList<qint64> chain;
    while (pid > 1 && chain.size() < kMaxAncestry) {
        chain.append(pid);
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) break;
        qint64 parent = 0;
        for (QByteArray l = status.readLine(); !l.isEmpty(); l = status.readLine()) {
            if (!l.startsWith("PPid:")) continue;
            const QByteArray v = l.mid(5).trimmed();
            std::from_chars(v.constData(), v.constData() + v.size(), parent);
            break;
        }
        pid = parent;
    }
    return chain;
}

} // namespace RunningApps
