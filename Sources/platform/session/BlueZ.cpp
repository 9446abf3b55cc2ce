#include "platform/session/BlueZ.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>

#include <algorithm>
#include <atomic>

namespace {

const QString kService = QStringLiteral("org.bluez");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kBattery = QStringLiteral("org.bluez.Battery1");
constexpr int kTimeoutMs = 5000;
constexpr int kConnectTimeoutMs = 30000;

// Object path → interface → properties, as GetManagedObjects lists them.
using Objects = QMap<QString, QMap<QString, QVariantMap>>;

// Walks the nested maps by hand. A QDBusArgument is a forward-only cursor, so each begin needs its
// matching end in this order, and path and interfaces must be read in the order they were written.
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

const BlueZ& systemBlueZ() {
    // Never deleted, so a worker still holding the reference while the program exits does not meet
    // a destroyed object.
    static const BlueZ* instance = new BlueZ;
    return *instance;
}

std::atomic<const BlueZ*> g_installed{nullptr};

} // namespace

QDBusConnection BlueZ::bus() const { return m_bus.value_or(QDBusConnection::systemBus()); }

std::optional<QList<BlueZ::Device>> BlueZ::devices() const {
    const QDBusConnection connection = bus();
    if (!connection.isConnected()) return std::nullopt;
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"),
                                                             QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                             QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = connection.call(call, QDBus::Block, kTimeoutMs);
    // Nothing is returned for an error, a timeout or an odd reply; an empty list means the daemon
    // answered but knows no device.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>()) return std::nullopt;
    const Objects all = objects(first.value<QDBusArgument>());
    QList<Device> out;
    for (auto it = all.cbegin(); it != all.cend(); ++it) { // QMap: object-path order
        const auto device = it->constFind(kDevice);
        // Adapters and other objects without the device interface are passed over. For a device, a
        // missing property reads as an empty text, 0 or false.
        if (device == it->cend()) continue;
        Device d;
        d.path = it.key();
        d.name = device->value(QStringLiteral("Name")).toString();
        d.alias = device->value(QStringLiteral("Alias"), device->value(QStringLiteral("Name"))).toString();
        d.address = device->value(QStringLiteral("Address")).toString();
        d.icon = device->value(QStringLiteral("Icon")).toString();
        d.deviceClass = device->value(QStringLiteral("Class")).toUInt();
        d.paired = device->value(QStringLiteral("Paired")).toBool();
        d.connected = device->value(QStringLiteral("Connected")).toBool();
        if (const auto battery = it->constFind(kBattery); battery != it->cend()) {
            const QVariant level = battery->value(QStringLiteral("Percentage"));
            // A level of 130 is kept as 100. Without a percentage the field stays unset, which
            // differs from a battery at 0.
            if (level.isValid()) d.battery = std::clamp(level.toInt(), 0, 100);
        }
        out << d;
    }
    return out;
}

void BlueZ::connectDevice(const QString& path) const {
    QDBusInterface device(kService, path, kDevice, bus());
    device.setTimeout(kConnectTimeoutMs);
    // The reply is not looked at, so a failed attempt shows only in `connected` of a later
    // devices().
    device.call(QStringLiteral("Connect"));
}

const BlueZ& BlueZ::current() {
    if (const BlueZ* installed = g_installed.load()) return *installed;
    return systemBlueZ();
}

void BlueZ::install(const BlueZ* bluez) { g_installed = bluez; }
