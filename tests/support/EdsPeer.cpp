/*
 * Runs Evolution Data Server's two daemons on a bus of the test's own and talks to them as a
 * client. start() points the XDG variables at a temporary folder, writes the two source files,
 * starts the bus and then the daemons, which inherit that environment. add() and objects() come
 * after it: they share one registry client, made by whichever is called first, and open a calendar
 * client for each call. The destructor drops the registry client, stops the daemons and puts the
 * environment back.
 */
#include "support/EdsPeer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#undef signals
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

namespace {

const char* const kLibexec = "/usr/libexec";

// The section decides what the source is: "Calendar" makes it an event store, "Task List" a task
// store. The values go in unescaped, so each must fit on one line.
QByteArray sourceFile(const char* name, const char* section, const char* color) {
    return QByteArray("[Data Source]\nDisplayName=") + name + "\nEnabled=true\nParent=local-stub\n\n[" + section +
           "]\nBackendName=local\nColor=" + color + "\nSelected=true\n";
}

// The header holds the registry as void* and so needs no GLib include; this is the cast back.
ESourceRegistry* registryOf(void* p) { return static_cast<ESourceRegistry*>(p); }

} // namespace

EdsPeer::EdsPeer() = default;

EdsPeer::~EdsPeer() {
    if (m_registry) g_object_unref(registryOf(m_registry));
    for (auto& d : m_daemons) {
        d->terminate();
        // A daemon that ignores the request for five seconds is killed; the second wait then
        // collects the process before its QProcess is destroyed.
        if (!d->waitForFinished(5000)) d->kill();
        d->waitForFinished(2000);
    }
    // Backwards, so that a name set twice ends with its oldest value, the one from before this
    // object.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->had)
            qputenv(it->name.constData(), it->value);
        else
            qunsetenv(it->name.constData());
    }
}

void EdsPeer::setEnv(const char* name, const QByteArray& value) {
    // Whether the variable was set is kept apart from its value, since qgetenv gives an empty
    // array both for an unset variable and for an empty one.
    m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv(name, value);
}

bool EdsPeer::start(QString* why) {
    const QString registry = QString(kLibexec) + "/evolution-source-registry";
    const QString factory = QString(kLibexec) + "/evolution-calendar-factory";
    // Checked before the environment is touched, so a machine without the daemons gets a plain
    // refusal with nothing to undo.
    for (const QString& exe : {registry, factory}) {
        if (!QFileInfo(exe).isExecutable()) {
            *why = exe + " is not installed (package evolution-data-server)";
            return false;
        }
    }
    if (!m_home.isValid()) {
        *why = "no temporary folder";
        return false;
    }
    const QString root = m_home.path();
    // The variables must be in place before the daemons start, because a child process gets its
    // copy of the environment at that moment.
    setEnv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    setEnv("XDG_DATA_HOME", (root + "/data").toUtf8());
    setEnv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    // Settings stay in each process's memory, so the user's own are neither read nor changed.
    setEnv("GSETTINGS_BACKEND", "memory");
    const QString sources = root + "/config/evolution/sources";
    QDir().mkpath(sources);
    QDir().mkpath(root + "/data");
    QDir().mkpath(root + "/cache");
    // A file that cannot be opened and a short write both count as failure.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(sources + "/" + name);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    // The registry takes a source's UID from its file name without ".source", which is how add()
    // and objects() find these two by their constants.
    if (!write(QString(calendarUid) + ".source", sourceFile("Lumbra Test Calendar", "Calendar", "#3478f6")) ||
        !write(QString(tasksUid) + ".source", sourceFile("Lumbra Test Tasks", "Task List", "#ff9500"))) {
        *why = "the source files could not be written";
        return false;
    }
    if (!m_bus.start(why)) return false;

    // Qt keeps connections by name for the whole process; the object's address keeps two living
    // peers from sharing one.
    const QString connection = "lumbra-eds-peer-" + QString::number(quintptr(this));
    const QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), connection);
    // Removes the named connection on every way out of start(), the early returns included.
    struct Disconnect {
        QString name;
        ~Disconnect() { QDBusConnection::disconnectFromBus(name); }
    } disconnect{connection};
    if (!bus.isConnected()) {
        *why = "the private bus refused a connection";
        return false;
    }
    // In the same order as the programs in the loop below, which walks both lists with i.
    const QStringList names{"org.gnome.evolution.dataserver.Sources5", "org.gnome.evolution.dataserver.Calendar8"};
    int i = 0;
    for (const QString& exe : {registry, factory}) {
        auto d = std::make_unique<QProcess>();
        d->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        d->start(exe, {});
        if (!d->waitForStarted(5000)) {
            *why = exe + " did not start: " + d->errorString();
            return false;
        }
        QProcess* p = d.get();
        // Stored before the wait, so the destructor also stops a daemon that never took its name.
        // The raw pointer stays valid, as the vector moves only the owning pointers.
        m_daemons.push_back(std::move(d));
        const QString name = names[i++];
        // Ends as soon as the name appears or the process dies, so a crash at startup does not
        // cost the full 30 seconds.
        const bool up = QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered(name).value() || p->state() != QProcess::Running; },
            30000);
        // The state is checked again because a name on the bus alone does not prove that this
        // process is still running.
        if (!up || p->state() != QProcess::Running) {
            *why = exe + " did not take " + name + " on the bus";
            return false;
        }
    }
    return true;
}

// Made on first use: a test's own client comes up before it, as a program of the desktop would.
bool EdsPeer::connectRegistry(QString* why) {
    if (m_registry) return true;
    if (GDBusConnection* glibBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        // GLib's shared session connection ends the process when its bus goes away, which a
        // private bus does during the test run.
        g_dbus_connection_set_exit_on_close(glibBus, FALSE);
        g_object_unref(glibBus);
    }
    GError* error = nullptr;
    m_registry = e_source_registry_new_sync(nullptr, &error);
    if (!m_registry) {
        *why = QString("the registry did not answer: ") + (error ? error->message : "");
        g_clear_error(&error);
        return false;
    }
    return true;
}

bool EdsPeer::add(const char* uid, bool tasks, const QByteArray& component, QString* why) {
    if (!connectRegistry(why)) return false;
    ESourceRegistry* registry = registryOf(m_registry);
    // An empty UID means the default task list, so `tasks` should then be true. The UID is
    // dereferenced and must not be null.
    ESource* source =
        *uid ? e_source_registry_ref_source(registry, uid) : e_source_registry_ref_default_task_list(registry);
    if (!source) {
        *why = "no such source";
        return false;
    }
    GError* error = nullptr;
    EClient* client = e_cal_client_connect_sync(
        source, tasks ? E_CAL_CLIENT_SOURCE_TYPE_TASKS : E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 30, nullptr, &error);
    // The client holds its own reference to the source, so ours can go whether or not the
    // connection came up.
    g_object_unref(source);
    bool ok = false;
    if (client) {
        ICalComponent* c = i_cal_component_new_from_string(component.constData());
        gchar* made = nullptr;
        // Text that does not parse gives a null component and sets no error; the general message
        // below covers that case.
        ok = c && e_cal_client_create_object_sync(E_CAL_CLIENT(client), c, E_CAL_OPERATION_FLAG_NONE, &made, nullptr,
                                                  &error);
        g_free(made);
        if (c) g_object_unref(c);
        g_object_unref(client);
    }
    if (!ok) *why = error ? QString::fromUtf8(error->message) : QString("the component was refused");
    g_clear_error(&error);
    return ok;
}

QList<QByteArray> EdsPeer::objects(const char* uid, bool tasks) {
    QList<QByteArray> out;
    QString why;
    // A failure on the way gives an empty list, the same as a source without objects; the reason
    // is dropped.
    if (!connectRegistry(&why)) return out;
    ESourceRegistry* registry = registryOf(m_registry);
    ESource* source =
        *uid ? e_source_registry_ref_source(registry, uid) : e_source_registry_ref_default_task_list(registry);
    if (!source) return out;
    GError* error = nullptr;
    EClient* client = e_cal_client_connect_sync(
        source, tasks ? E_CAL_CLIENT_SOURCE_TYPE_TASKS : E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 30, nullptr, &error);
    g_object_unref(source);
    GSList* found = nullptr;
    // "#t" is the query that is true for every object.
    if (client && e_cal_client_get_object_list_sync(E_CAL_CLIENT(client), "#t", &found, nullptr, &error)) {
        for (GSList* l = found; l; l = l->next) {
            // The string is the caller's to free; the QByteArray has its own copy by then.
            gchar* text = i_cal_component_as_ical_string(I_CAL_COMPONENT(l->data));
            out << QByteArray(text);
            g_free(text);
        }
        g_slist_free_full(found, g_object_unref);
    }
    if (client) g_object_unref(client);
    g_clear_error(&error);
    return out;
}
