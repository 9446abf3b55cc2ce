/*
 * Keeps a cached picture of the paired Bluetooth devices and announces when it differs. A call to
 * refresh runs the blocking query on a worker, then apply derives the connected names and the
 * AirPods text back on the model's own thread. Cached fields change only in apply, so readers
 * never meet a half-written state.
 */
#include "monitors/Devices.h"

#include "platform/session/BlueZ.h"

#include <QtConcurrent>

Devices& Devices::shared() {
    static Devices* instance = new Devices;
    return *instance;
}

Devices::Devices(std::shared_ptr<const BlueZ> bluez, QObject* parent) : QObject(parent), m_bluez(std::move(bluez)) {}

std::optional<QList<Devices::Device>> Devices::query(const BlueZ& bluez) {
    const auto answer = bluez.devices();
    if (!answer) return std::nullopt;
    QList<Device> out;
    for (const BlueZ::Device& d : *answer)
        if (d.paired) out << Device{d.path, d.name, d.paired, d.connected, d.battery};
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
    const BlueZ* installed = m_bluez ? nullptr : &BlueZ::current();
    // The worker captures a copy of the shared pointer and not the model, so an injected facility
    // stays alive until the query ends, even if the model is destroyed first.
    QtConcurrent::run([bluez = m_bluez, installed] {
        return query(bluez ? *bluez : *installed);
    }).then(this, [this, run](const std::optional<QList<Device>>& devices) {
        if (m_runs.publish(run)) apply(devices);
    });
}

void Devices::apply(const std::optional<QList<Device>>& devices) {
    // No answer becomes an empty list, so the AirPods text turns to "Not paired" and only
    // m_available tells this from having no devices.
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
