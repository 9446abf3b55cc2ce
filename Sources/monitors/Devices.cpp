#include "monitors/Devices.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QString kBlueZ = QStringLiteral("org.bluez");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kBattery = QStringLiteral("org.bluez.Battery1");
constexpr int kTimeoutMs = 5000;

using Objects = Devices::Objects;

Objects objects(const QDBusArgument& arg) {
    Objects out;
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> interfaces;
        arg.beginMapEntry();
        arg >> path;
        arg.beginMap();
        while (!arg.atEnd()) {
            QString name;
            QVariantMap props;
            arg.beginMapEntry();
            arg >> name >> props;
            arg.endMapEntry();
            interfaces.insert(name, props);
        }
        arg.endMap();
        arg.endMapEntry();
        out.insert(path.path(), interfaces);
    }
    arg.endMap();
    return out;
}

} // namespace

Devices& Devices::shared() {
    static Devices* instance = new Devices;
    return *instance;
}

Devices::Devices(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

std::optional<Devices::Objects> Devices::managedObjects(QDBusConnection bus) {
    if (!bus.isConnected()) return std::nullopt;
    const QDBusMessage call = QDBusMessage::createMethodCall(kBlueZ, QStringLiteral("/"),
                                                             QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                             QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>()) return std::nullopt;
    return objects(first.value<QDBusArgument>());
}

std::optional<QList<Devices::Device>> Devices::query(QDBusConnection bus) {
    const std::optional<Objects> answer = managedObjects(std::move(bus));
    if (!answer) return std::nullopt;
    QList<Device> out;
    const Objects& all = *answer;
    for (auto it = all.cbegin(); it != all.cend(); ++it) { // QMap: object-path order
        const auto device = it->constFind(kDevice);
        if (device == it->cend()) continue;
        Device d;
        d.path = it.key();
        d.name = device->value(QStringLiteral("Name")).toString();
        d.paired = device->value(QStringLiteral("Paired")).toBool();
        d.connected = device->value(QStringLiteral("Connected")).toBool();
        if (const auto battery = it->constFind(kBattery); battery != it->cend()) {
            const QVariant level = battery->value(QStringLiteral("Percentage"));
            if (level.isValid()) d.battery = std::clamp(level.toInt(), 0, 100);
        }
        if (d.paired) out << d;
    }
    return out;
}

QStringList Devices::connectedNames(const QList<Device>& devices) {
    QStringList names;
    for (const Device& d : devices)
        if (d.connected && !d.name.isEmpty()) names << d.name;
    return names;
}

QString Devices::airPodsState(const QList<Device>& devices) {
    for (const Device& d : devices)
        if (d.name.contains(QLatin1String("airpods"), Qt::CaseInsensitive))
            return d.connected ? QStringLiteral("Connected") : QStringLiteral("Not connected");
    return QStringLiteral("Not paired");
}

void Devices::refresh() {
    const quint64 run = m_runs.begin();
    // Connecting to the system bus waits on its daemon, so even that happens off the main thread.
    QtConcurrent::run([bus = m_bus] { return query(bus.value_or(QDBusConnection::systemBus())); })
        .then(this, [this, run](const std::optional<QList<Device>>& devices) {
            if (m_runs.publish(run)) apply(devices);
        });
}

void Devices::apply(const std::optional<QList<Device>>& devices) {
    const QList<Device> list = devices.value_or(QList<Device>{});
    const QStringList names = connectedNames(list);
    const QString airPods = airPodsState(list);
    const bool available = devices.has_value();
    if (list == m_devices && names == m_connected && airPods == m_airPods && available == m_available) return;
    m_devices = list;
    m_connected = names;
    m_airPods = airPods;
    m_available = available;
    emit changed();
}
