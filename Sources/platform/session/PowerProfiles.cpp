/*
 * Follows the active power profile over D-Bus and passes requests for another one to the daemon.
 * start() looks for the service on a worker thread, then attach() runs on this object's thread,
 * subscribes to changes and reads the first value. Later values arrive through propertiesChanged()
 * and setActive(), which emits only on a difference. request() does not touch m_active itself: its
 * reply says whether the call succeeded, and the new value comes as a change signal.
 */
#include "platform/session/PowerProfiles.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QtConcurrent>

namespace {
// The name serves as the D-Bus interface too, so each entry must keep a name and path that belong
// together.
struct Service {
    const char* name;
    const char* path;
};
// The newer name first; Debian 12's daemon only has the older one.
constexpr Service kServices[] = {{"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles"},
                                 {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles"}};
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kActive = QStringLiteral("ActiveProfile");
constexpr int kTimeoutMs = 25000; // a polkit question may wait on the user
} // namespace

PowerProfiles::PowerProfiles(QObject* parent) : QObject(parent) {}

PowerProfiles::PowerProfiles(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

namespace {
// Blocking: which of the names answers, a running daemon first, then one the bus can start; -1
// for none.
int serviceOn(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) return -1;
    QStringList names = bus.interface()->registeredServiceNames().value();
    const QDBusReply<QStringList> activatable = bus.call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListActivatableNames"));
    // The running names are searched completely before the startable ones. If the older name
    // (index 1) is running and the newer (index 0) can only be started, the result is 1, so no
    // second daemon is started. A failed query counts as an empty list.
    for (const QStringList& list : {names, activatable.isValid() ? activatable.value() : QStringList()})
        for (int i = 0; i < int(std::size(kServices)); ++i)
            if (list.contains(QLatin1String(kServices[i].name))) return i;
    return -1;
}
} // namespace

void PowerProfiles::start() {
    // Connecting to the system bus and asking it for names wait on its daemon.
    QtConcurrent::run([given = m_bus] {
        const QDBusConnection bus = given ? *given : QDBusConnection::systemBus();
        return std::pair<QDBusConnection, int>(bus, serviceOn(bus));
    }).then(this, [this](const std::pair<QDBusConnection, int>& found) {
        // Set even when no daemon was found, which is why request() also checks m_service.
        m_bus = found.first;
        attach(found.first, found.second);
    });
}

void PowerProfiles::attach(const QDBusConnection& connection, int service) {
    QDBusConnection bus = connection;
    // Runs once on every path: at once without a service, otherwise after the first read, whether
    // that succeeded or not. ready() therefore does not imply that a profile is known.
    const auto finish = [this] {
        m_started = true;
        emit ready();
    };
    if (service < 0) return finish();
    m_service = QLatin1String(kServices[service].name);
    m_path = QLatin1String(kServices[service].path);
    m_interface = m_service;
    // Subscribed before the first read, so a change between the two is not missed. The read also
    // makes the bus start a daemon that is not yet running.
    bus.connect(m_service, m_path, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage get = QDBusMessage::createMethodCall(m_service, m_path, kProperties, QStringLiteral("Get"));
    get.setArguments({m_interface, kActive});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, finish](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // Assigned directly, without activeChanged(): the first value is announced by ready().
        if (reply.isValid()) m_active = reply.value().variant().toString();
        finish();
    });
}

void PowerProfiles::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated) {
    if (interface != m_interface) return;
    if (changed.contains(kActive)) {
        setActive(changed.value(kActive).toString());
        return;
    }
    // A daemon may list the property as invalidated without giving its new value; then it has to
    // be read again. If that read fails, the last known profile stays.
    if (!invalidated.contains(kActive) || !m_bus) return;
    QDBusMessage get = QDBusMessage::createMethodCall(m_service, m_path, kProperties, QStringLiteral("Get"));
    get.setArguments({m_interface, kActive});
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(get, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isValid()) setActive(reply.value().variant().toString());
    });
}

void PowerProfiles::setActive(std::optional<QString> profile) {
    if (m_active == profile) return;
    m_active = std::move(profile);
    emit activeChanged();
}

void PowerProfiles::request(const QString& profile) {
    if (!m_bus || m_service.isEmpty()) {
        // Queued so that requested() is never emitted from inside request(), just as with a real
        // reply.
        QMetaObject::invokeMethod(
            this, [this] { emit requested(false); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage set = QDBusMessage::createMethodCall(m_service, m_path, kProperties, QStringLiteral("Set"));
    set.setArguments({m_interface, kActive, QVariant::fromValue(QDBusVariant(profile))});
    // Without this flag the daemon is told not to prompt, and a change that needs a password would
    // simply be refused.
    set.setInteractiveAuthorizationAllowed(true);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(set, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        emit requested(!w->isError());
    });
}
