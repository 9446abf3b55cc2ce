/*
 * Follows the enabled calendars and task lists of Evolution Data Server on a thread of its own and
 * publishes them as one Reading. The exported table's functions take a Worker as an opaque pointer
 * and post their work to its GLib context. Signals from the registry lead to resync(), which opens
 * and drops clients; signals from a client's view lead to refetch(), which reads that list anew.
 * Both end in publish(), which stores the result under a mutex and tells the owner on its own
 * thread.
 */
#include "platform/session/EdsCalendarsModule.h"

#include "platform/base/EngineModule.h"

#include <QMetaObject>
#include <QMutex>
#include <QSet>

#undef signals
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include <map>
#include <string>
#include <thread>

namespace {

// How long a client waits for its backend to come up.
constexpr guint32 kConnectSeconds = 10;

// Takes over a string allocated by GLib and frees it after copying; null gives an empty text.
QString owned(gchar* text) {
    const QString out = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return out;
}

} // namespace

// `published` is what crosses threads, guarded by `lock`. `owner` and `changed` are set before the
// thread starts and only read afterwards.
struct Worker {
    using Reading = DesktopCalendars::Reading;
    using List = DesktopCalendars::List;
    // The link holds a key instead of a pointer to the client, since the client may be dropped
    // before a queued refetch runs; the lookup then simply finds nothing. It sits on the heap
    // because its address is the signal handlers' data and must not move.
    struct Client;
    // What a view's signal needs to find its client again.
    struct Link {
        Worker* worker;
        std::string key;
    };
    struct Client {
        ESource* source = nullptr;
        ECalClient* client = nullptr;
        ECalClientView* view = nullptr;
        bool tasks = false;
        QList<QByteArray> components;
        std::unique_ptr<Link> link;
    };

    QObject* owner = nullptr;      // answers and news run on its thread
    std::function<void()> changed; // a new reading
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    std::thread thread;

    mutable QMutex lock;
    Reading published;

    // Only on the store's thread from here on.
    ESourceRegistry* registry = nullptr;
    // Keyed by keyOf(); the same key goes out as List::id and comes back in completeTask().
    std::map<std::string, Client> clients;
    bool resyncQueued = false;
    std::map<std::string, bool> refetchQueued;

    // The thread must have been joined by now, as close() does, because it uses both the loop and
    // the context.
    ~Worker() {
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    // Runs `fn` on the store's thread.
    void run(std::function<void()> fn) {
        // The function lives on the heap until GLib calls the destroy callback, after the one run.
        // From another thread the call is queued; on the store's own thread, which owns the
        // context, it runs at once.
        auto* held = new std::function<void()>(std::move(fn));
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }

    // Later on the store's thread, once the signals of this turn have come in.
    void soon(std::function<void()> fn) {
        // An idle source always waits for a later turn, even when added from the store's thread,
        // where run() would call the function immediately and nothing could be gathered. Its low
        // priority lets pending signals go first.
        GSource* idle = g_idle_source_new();
        auto* held = new std::function<void()>(std::move(fn));
        g_source_set_callback(
            idle,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
        g_source_attach(idle, context);
        // The context holds its own reference from the attach on, so this one can go.
        g_source_unref(idle);
    }

    void loopBody() {
        // Clients and views made on this thread deliver their signals to its default context,
        // which has to be the one the loop below runs.
        g_main_context_push_thread_default(context);
        connectRegistry();
        g_main_loop_run(loop);
        // Clients are dropped on the thread that made them, while its context is still in place.
        for (auto& [key, c] : clients) drop(c);
        clients.clear();
        if (registry) {
            g_signal_handlers_disconnect_by_data(registry, this);
            g_object_unref(registry);
        }
        g_main_context_pop_thread_default(context);
    }

    void connectRegistry() {
        // A repeated start() ends here once connected. After a failure the registry is still null,
        // so the next start() tries afresh.
        if (registry) return;
        // The bus going away (a test's private bus, a session ending) must not end the program.
        if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(bus, FALSE);
            g_object_unref(bus);
        }
        // The registry finishes setting itself up on the context that is the caller's default at
        // this moment, from a thread of its own; this thread holds its own context while it
        // waits, so the registry gets the program's default context, and its signals hop over.
        g_main_context_pop_thread_default(context);
        GError* error = nullptr;
        registry = e_source_registry_new_sync(nullptr, &error);
        g_main_context_push_thread_default(context);
        if (!registry) {
            g_clear_error(&error);
            publish(false);
            return;
        }
        const auto changed = +[](ESourceRegistry*, ESource*, gpointer self) {
            auto* w = static_cast<Worker*>(self);
            // The signal may arrive on the program's default context, so nothing of the worker is
            // touched here; the work hops to the store's thread.
            w->run([w] { w->queueResync(); });
        };
        for (const char* name :
             {"source-added", "source-removed", "source-changed", "source-enabled", "source-disabled"})
            g_signal_connect(registry, name, G_CALLBACK(changed), this);
        resync();
    }

    void queueResync() {
        // Several changes in one turn lead to a single resync. The flag is cleared before the work
        // begins, so a change that comes in during it queues another.
        if (std::exchange(resyncQueued, true)) return;
        soon([this] {
            resyncQueued = false;
            resync();
        });
    }

    static std::string keyOf(ESource* source, bool tasks) {
        // One source can be both a calendar and a task list and then needs two clients: the uid
        // "abc" gives "abc/events" and "abc/tasks".
        return std::string(e_source_get_uid(source)) + (tasks ? "/tasks" : "/events");
    }

    void resync() {
        if (!registry) return;
        // The source pointers are borrowed from the two lists, which are therefore freed only
        // after the last open().
        std::map<std::string, std::pair<ESource*, bool>> wanted;
        GList* calendars = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
        GList* lists = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_TASK_LIST);
        for (GList* l = calendars; l; l = l->next) wanted[keyOf(E_SOURCE(l->data), false)] = {E_SOURCE(l->data), false};
        for (GList* l = lists; l; l = l->next) wanted[keyOf(E_SOURCE(l->data), true)] = {E_SOURCE(l->data), true};
        for (auto it = clients.begin(); it != clients.end();) {
            if (wanted.count(it->first)) {
                ++it;
            } else {
                drop(it->second);
                it = clients.erase(it);
            }
        }
        // Lists already open keep their client. One that failed to connect has no entry, so each
        // resync tries it again.
        for (const auto& [key, want] : wanted)
            if (!clients.count(key)) open(key, want.first, want.second);
        g_list_free_full(calendars, g_object_unref);
        g_list_free_full(lists, g_object_unref);
        publish(true);
    }

    // Blocks the store's thread while connecting. A failed connect leaves no entry behind; a
    // failed view leaves a client that is read once here but sends no news of later changes.
    void open(const std::string& key, ESource* source, bool tasks) {
        GError* error = nullptr;
        EClient* client =
            e_cal_client_connect_sync(source, tasks ? E_CAL_CLIENT_SOURCE_TYPE_TASKS : E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                      kConnectSeconds, nullptr, &error);
        if (!client) {
            g_clear_error(&error);
            return;
        }
        Client& c = clients[key];
        c.source = E_SOURCE(g_object_ref(source));
        c.client = E_CAL_CLIENT(client);
        c.tasks = tasks;
        c.link = std::make_unique<Link>(Link{this, key});
        // The query "#t" matches every object. The view serves only as a change notice; the
        // contents are read by refetch().
        if (e_cal_client_get_view_sync(c.client, "#t", &c.view, nullptr, &error)) {
            const auto touched = +[](ECalClientView*, gpointer, gpointer data) {
                auto* link = static_cast<Link*>(data);
                link->worker->queueRefetch(link->key);
            };
            for (const char* name : {"objects-added", "objects-modified", "objects-removed"})
                g_signal_connect(c.view, name, G_CALLBACK(touched), c.link.get());
            e_cal_client_view_start(c.view, &error);
        }
        g_clear_error(&error);
        refetch(key);
    }

    void drop(Client& c) {
        if (c.view) {
            // The handlers are found by the link's address, so they must go before the reset at
            // the end frees the link.
            g_signal_handlers_disconnect_by_data(c.view, c.link.get());
            GError* error = nullptr;
            e_cal_client_view_stop(c.view, &error);
            g_clear_error(&error);
            g_object_unref(c.view);
        }
        if (c.client) g_object_unref(c.client);
        if (c.source) g_object_unref(c.source);
        c = Client();
    }

    void queueRefetch(const std::string& key) {
        // Counted per list: if one list sends three signals in a turn, it is read and published
        // once, while another list queues its own.
        if (std::exchange(refetchQueued[key], true)) return;
        // The key is copied because the parameter may refer to a link that is freed before this
        // runs.
        soon([this, key] {
            refetchQueued[key] = false;
            refetch(key);
            publish(true);
        });
    }

    // Reads the whole list again instead of applying single changes. If the read fails, the
    // components from the last good one stay.
    void refetch(const std::string& key) {
        auto it = clients.find(key);
        if (it == clients.end()) return;
        GSList* found = nullptr;
        GError* error = nullptr;
        if (!e_cal_client_get_object_list_sync(it->second.client, "#t", &found, nullptr, &error)) {
            g_clear_error(&error);
            return;
        }
        QList<QByteArray> components;
        // A set, so a zone named by many components is asked for once.
        QSet<QByteArray> zones;
        for (GSList* l = found; l; l = l->next) {
            i_cal_component_foreach_tzid(
                I_CAL_COMPONENT(l->data),
                [](ICalParameter* param, gpointer data) {
                    if (const char* tzid = i_cal_parameter_get_tzid(param))
                        static_cast<QSet<QByteArray>*>(data)->insert(tzid);
                },
                &zones);
            gchar* text = i_cal_component_as_ical_string(I_CAL_COMPONENT(l->data));
            if (text) components << QByteArray(text);
            g_free(text);
        }
        g_slist_free_full(found, g_object_unref);
        // The zones the times name, as the store keeps them: its own TZIDs need not be the system's.
        for (const QByteArray& tzid : zones) {
            ICalTimezone* zone = nullptr;
            if (!e_cal_client_get_timezone_sync(it->second.client, tzid.constData(), &zone, nullptr, &error) || !zone) {
                g_clear_error(&error);
                // An unknown zone is left out, but the components that name it stay in the list.
                continue;
            }
            if (ICalComponent* c = i_cal_timezone_get_component(zone)) {
                gchar* text = i_cal_component_as_ical_string(c);
                // Zone definitions go in front, ahead of the components whose times refer to them.
                if (text) components.prepend(QByteArray(text));
                g_free(text);
                g_object_unref(c);
            }
        }
        it->second.components = components;
    }

    // The registry object is made even with no service on the bus; a running one always holds
    // its built-in sources.
    bool present() const {
        if (!registry) return false;
        GList* all = e_source_registry_list_sources(registry, nullptr);
        const bool any = all != nullptr;
        g_list_free_full(all, g_object_unref);
        return any;
    }

    // Builds a full Reading from the registry and all open clients. An answer counts only if the
    // registry also lists some source, see present().
    void publish(bool answered) {
        Reading r;
        r.answered = answered && present();
        if (r.answered) {
            if (ESource* fallback = e_source_registry_ref_default_task_list(registry)) {
                r.canAddTasks = true;
                g_object_unref(fallback);
            }
        }
        for (const auto& [key, c] : clients) {
            List list;
            list.id = QString::fromStdString(key);
            list.title = owned(e_source_dup_display_name(c.source));
            list.tasks = c.tasks;
            const char* extension = c.tasks ? E_SOURCE_EXTENSION_TASK_LIST : E_SOURCE_EXTENSION_CALENDAR;
            // Name and colour are read from the source each time, so a rename or new colour shows
            // without reopening the client. A missing or unreadable colour leaves the field
            // invalid.
            if (e_source_has_extension(c.source, extension)) {
                auto* selectable = E_SOURCE_SELECTABLE(e_source_get_extension(c.source, extension));
                const QColor color = QColor::fromString(owned(e_source_selectable_dup_color(selectable)));
                if (color.isValid()) list.color = color;
            }
            list.components = c.components;
            r.lists << list;
        }
        {
            QMutexLocker locked(&lock);
            // An unchanged reading is not announced. That includes a first connect that fails,
            // since its result equals the initial empty Reading.
            if (published == r) return;
            published = r;
        }
        // Queued, so the owner hears of it on its own thread after the lock is released and can
        // call reading() without a deadlock.
        QMetaObject::invokeMethod(owner, changed, Qt::QueuedConnection);
    }

    // The client of the default task list, opened when no view follows it yet.
    ECalClient* defaultTasks() {
        // The pointer returned is borrowed from `clients` and holds only until that entry is
        // dropped. Null means no registry service, no default list or a failed connect.
        if (!present()) return nullptr;
        ESource* source = e_source_registry_ref_default_task_list(registry);
        if (!source) return nullptr;
        const std::string key = keyOf(source, true);
        if (!clients.count(key)) open(key, source, true);
        g_object_unref(source);
        auto it = clients.find(key);
        return it == clients.end() ? nullptr : it->second.client;
    }

    // Hands the result over to the owner's thread, so `done` never runs on the store's thread.
    void answer(std::function<void(bool)> done, bool ok) {
        QMetaObject::invokeMethod(
            owner, [done = std::move(done), ok] { done(ok); }, Qt::QueuedConnection);
    }
};

namespace {

// Makes the worker without a thread. Until start(), reading() gives the empty Reading and the task
// calls answer false.
void* open(QObject* owner, std::function<void()> changed) {
    auto* w = new Worker;
    w->owner = owner;
    w->changed = std::move(changed);
    return w;
}

void close(void* store) {
    auto* w = static_cast<Worker*>(store);
    if (w->thread.joinable()) {
        // The quit is posted so that it takes effect inside the running loop. Called directly
        // while the thread is still connecting, it would be lost when the loop starts. The join
        // may have to wait for a blocking store call to return.
        w->run([w] { g_main_loop_quit(w->loop); });
        w->thread.join();
    }
    delete w;
}

void start(void* store) {
    auto* w = static_cast<Worker*>(store);
    // The first call starts the thread, which connects by itself; later calls only ask it to
    // connect if it has not.
    if (!w->thread.joinable()) {
        w->thread = std::thread([w] { w->loopBody(); });
        return;
    }
    w->run([w] { w->connectRegistry(); });
}

DesktopCalendars::Reading reading(void* store) {
    auto* w = static_cast<Worker*>(store);
    QMutexLocker locked(&w->lock);
    return w->published;
}

void addTask(void* store, const QByteArray& vtodo, std::function<void(bool)> done) {
    auto* w = static_cast<Worker*>(store);
    if (!w->thread.joinable()) {
        // Without a thread, `done` runs before this function returns; otherwise it is called later
        // through answer().
        done(false);
        return;
    }
    w->run([w, vtodo, done = std::move(done)]() mutable {
        ECalClient* client = w->defaultTasks();
        // Text that cannot be parsed gives null, and the answer is then false.
        ICalComponent* task = client ? i_cal_component_new_from_string(vtodo.constData()) : nullptr;
        bool ok = false;
        if (task) {
            GError* error = nullptr;
            gchar* uid = nullptr;
            ok = e_cal_client_create_object_sync(client, task, E_CAL_OPERATION_FLAG_NONE, &uid, nullptr, &error);
            g_free(uid);
            g_clear_error(&error);
            g_object_unref(task);
        }
        w->answer(std::move(done), ok);
    });
}

void completeTask(void* store, const QString& listId, const QString& uid, const QDateTime& when,
                  std::function<void(bool)> done) {
    auto* w = static_cast<Worker*>(store);
    if (!w->thread.joinable()) {
        done(false);
        return;
    }
    // The arguments are copied into plain values for the other thread, and the time is cut to
    // whole seconds. Only a list that is open at that moment is found; any other id answers false.
    w->run([w, key = listId.toStdString(), id = uid.toUtf8(), at = when.toSecsSinceEpoch(),
            done = std::move(done)]() mutable {
        auto it = w->clients.find(key);
        ICalComponent* task = nullptr;
        GError* error = nullptr;
        bool ok = false;
        if (it != w->clients.end() &&
            e_cal_client_get_object_sync(it->second.client, id.constData(), nullptr, &task, nullptr, &error)) {
            i_cal_component_set_status(task, I_CAL_STATUS_COMPLETED);
            for (ICalPropertyKind kind : {I_CAL_COMPLETED_PROPERTY, I_CAL_PERCENTCOMPLETE_PROPERTY}) {
                // Old values are removed first, so the task ends up with exactly one completion
                // time and one percentage. Each lookup returns a reference, which is released
                // here.
                while (ICalProperty* p = i_cal_component_get_first_property(task, kind)) {
                    i_cal_component_remove_property(task, p);
                    g_object_unref(p);
                }
            }
            ICalTime* moment = i_cal_time_new_from_timet_with_zone(at, 0, i_cal_timezone_get_utc_timezone());
            // The task takes ownership of the new property, so only the time object is released
            // afterwards.
            i_cal_component_take_property(task, i_cal_property_new_completed(moment));
            g_object_unref(moment);
            i_cal_component_take_property(task, i_cal_property_new_percentcomplete(100));
            // Only the store is changed here; the new state reaches the Reading through the view's
            // signal and a refetch.
            ok = e_cal_client_modify_object_sync(it->second.client, task, E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE,
                                                 nullptr, &error);
            g_object_unref(task);
        }
        g_clear_error(&error);
        w->answer(std::move(done), ok);
    });
}

// Filled by position, so the order must follow the fields of EdsCalendarsTable.
const EdsCalendarsTable kTable{open, close, start, reading, addTask, completeTask};

} // namespace

// A caller that asks for another version gets null instead of a table whose layout it would
// misread.
LUMBRA_MODULE_TABLE(int version) { return version == EdsCalendarsTable::kVersion ? &kTable : nullptr; }
