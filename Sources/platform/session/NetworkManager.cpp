#include "platform/session/NetworkManager.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>
#include <QtConcurrent>

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kWireless = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kAccessPoint = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kTimeoutMs = 5000;
constexpr quint32 kWifiType = 2;

std::optional<QDBusMessage> call(const QDBusConnection& bus, const QString& path, const QString& interface,
                                 const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, method);
    m.setArguments(args);
    const QDBusMessage reply = bus.call(m, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return reply;
}

QVariant unwrap(QVariant v) {
    if (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

QVariantMap getAll(const QDBusConnection& bus, const QString& path, const QString& interface) {
    const auto reply = call(bus, path, kProperties, QStringLiteral("GetAll"), {interface});
    if (!reply) return {};
    const QVariant first = reply->arguments().constFirst();
    QVariantMap map;
    if (first.userType() == qMetaTypeId<QDBusArgument>())
        first.value<QDBusArgument>() >> map;
    else
        map = first.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) *it = unwrap(*it);
    return map;
}

QString objectPath(const QVariant& v) {
    if (v.userType() == qMetaTypeId<QDBusObjectPath>()) return v.value<QDBusObjectPath>().path();
    return v.toString();
}

QList<QString> objectPaths(const QVariant& v) {
    QList<QString> paths;
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument arg = v.value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QDBusObjectPath p;
            arg >> p;
            paths << p.path();
        }
        arg.endArray();
    } else {
        for (const QVariant& item : v.toList()) paths << objectPath(item);
    }
    return paths;
}

QByteArray bytes(const QVariant& v) {
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        QByteArray out;
        v.value<QDBusArgument>() >> out;
        return out;
    }
    return v.toByteArray();
}

bool realPath(const QString& path) { return !path.isEmpty() && path != QLatin1String("/"); }

} // namespace

NetworkManager& NetworkManager::shared() {
    static NetworkManager* instance = new NetworkManager(std::nullopt);
    return *instance;
}

NetworkManager::NetworkManager(std::optional<QDBusConnection> bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_queue(std::make_unique<QThreadPool>()) {
    m_queue->setMaxThreadCount(1);
}

NetworkManager::~NetworkManager() { m_queue->waitForDone(); }

NetworkManager::State NetworkManager::query(const QDBusConnection& bus) {
    State s;
    if (!bus.isConnected()) return s;
    const auto devices = call(bus, kManagerPath, kService, QStringLiteral("GetDevices"));
    if (!devices) return s;
    s.service = true;
    s.primaryConnection = objectPath(getAll(bus, kManagerPath, kService).value(QStringLiteral("PrimaryConnection")));

    for (const QString& path : objectPaths(devices->arguments().constFirst())) {
        const QVariantMap device = getAll(bus, path, kDevice);
        if (device.value(QStringLiteral("DeviceType")).toUInt() != kWifiType) continue;
        const QVariantMap wireless = getAll(bus, path, kWireless);
        const QString ap = objectPath(wireless.value(QStringLiteral("ActiveAccessPoint")));
        // The first Wi-Fi device decides unless a later one is the one that is joined.
        if (s.wifi && !realPath(ap)) continue;
        s.wifi = true;
        s.interface = device.value(QStringLiteral("Interface")).toString();
        s.bitrate = wireless.value(QStringLiteral("Bitrate")).toUInt();
        s.accessPoint.reset();
        if (realPath(ap)) {
            const QVariantMap props = getAll(bus, ap, kAccessPoint);
            if (!props.isEmpty()) {
                AccessPoint point;
                point.ssid = bytes(props.value(QStringLiteral("Ssid")));
                point.frequency = props.value(QStringLiteral("Frequency")).toUInt();
                point.flags = props.value(QStringLiteral("Flags")).toUInt();
                point.wpaFlags = props.value(QStringLiteral("WpaFlags")).toUInt();
                point.rsnFlags = props.value(QStringLiteral("RsnFlags")).toUInt();
                s.accessPoint = point;
                s.accessPointPath = ap;
            }
            break;
        }
    }
    return s;
}

void NetworkManager::start() {
    if (std::exchange(m_started, true)) return;
    ask();
}

void NetworkManager::ask() {
    if (m_asking) {
        m_again = true;
        return;
    }
    m_asking = true;
    QtConcurrent::run(m_queue.get(), [this, bus = m_bus] {
        // Reaching the system bus waits on its daemon: here, never on the caller's thread.
        const QDBusConnection connection = bus.value_or(QDBusConnection::systemBus());
        if (connection.isConnected() && !m_subscribed.exchange(true)) {
            QDBusConnection c = connection;
            c.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                      SLOT(onPropertiesChanged(QDBusMessage)));
            // NetworkManager starting (or ending) later.
            c.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                      SLOT(onPropertiesChanged(QDBusMessage)));
        }
        return query(connection);
    }).then(this, [this](const State& state) {
        m_asking = false;
        apply(state);
        if (std::exchange(m_again, false)) ask();
    });
}

void NetworkManager::onPropertiesChanged(const QDBusMessage& message) {
    if (message.member() == QLatin1String("NameOwnerChanged")) {
        if (message.arguments().isEmpty() || message.arguments().constFirst().toString() != kService) return;
    } else if (message.path().startsWith(QLatin1String("/org/freedesktop/NetworkManager/AccessPoint/")) &&
               message.path() != m_state.accessPointPath) {
        // Every network in range announces its signal strength every few seconds: only the
        // joined one matters here.
        return;
    }
    ask();
}

void NetworkManager::apply(const State& state) {
    ++m_answers;
    const bool primaryMoved = m_answers > 1 && state.primaryConnection != m_state.primaryConnection;
    const bool different = !(state == m_state);
    m_state = state;
    if (different) emit changed();
    if (primaryMoved) emit primaryConnectionChanged();
}
