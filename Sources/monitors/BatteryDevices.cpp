/*
 * Collects the charge of connected Bluetooth devices and publishes it as a list sorted by name.
 * refreshIfStale() asks BlueZ on a worker when the last query is old enough, and apply() stores
 * the answer and emits changed if it differs. parse() builds the same kind of list from a JSON
 * report and is not part of that path. symbol() picks a picture from a device's kind and name.
 */
#include "monitors/BatteryDevices.h"

#include "platform/base/Clock.h"
#include "platform/session/BlueZ.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtConcurrent>

#include <algorithm>

namespace {
constexpr qint64 kStaleSeconds = 300;
}

BatteryDevices& BatteryDevices::shared() {
    static BatteryDevices* instance = new BatteryDevices;
    return *instance;
}

BatteryDevices::BatteryDevices(std::shared_ptr<const BlueZ> bluez, QObject* parent)
    : QObject(parent), m_bluez(std::move(bluez)) {}

void BatteryDevices::refreshIfStale() {
    const QDateTime at = now();
    // At 300 s the list still stands; at 301 s it is read again.
    if (m_fetched && m_fetched->secsTo(at) <= kStaleSeconds) return;
    // Marked before the work starts, so calls meanwhile start nothing.
    m_fetched = at;
    const quint64 run = m_runs.begin();
    // Looked up on the calling thread; the worker gets the bare pointer, so that object must live
    // until the query ends. An injected one is shared, and the copy in the lambda keeps it alive.
    const BlueZ* installed = m_bluez ? nullptr : &BlueZ::current();
    QtConcurrent::run([bluez = m_bluez, installed] {
        return query(bluez ? *bluez : *installed);
    }).then(this, [this, run](const QList<Device>& devices) {
        // Runs in this object's thread, because this is the continuation's context, so m_devices
        // needs no lock.
        if (m_runs.publish(run)) apply(devices);
    });
}

void BatteryDevices::apply(const QList<Device>& devices) {
    if (devices == m_devices) return;
    m_devices = devices;
    emit changed();
}

QList<BatteryDevices::Device> BatteryDevices::query(const BlueZ& bluez) {
    const auto answer = bluez.devices();
    QList<Device> out;
    // No answer looks like no devices: apply() then empties the list, and the next try waits until
    // the time mark is stale.
    if (!answer) return out;
    for (const BlueZ::Device& d : *answer)
        if (d.connected && d.battery) out << Device{d.alias, *d.battery, kindForIcon(d.icon)};
    sortByName(out);
    return out;
}

QString BatteryDevices::kindForIcon(const QString& icon) {
    if (icon == QLatin1String("audio-headset") || icon == QLatin1String("audio-headphones"))
        return QStringLiteral("Headphones");
    if (icon == QLatin1String("input-keyboard")) return QStringLiteral("Keyboard");
    if (icon == QLatin1String("input-mouse")) return QStringLiteral("Mouse");
    // For other icons symbol() has just the name to go by.
    return {};
}

void BatteryDevices::sortByName(QList<Device>& devices) {
    // Code-unit order (upper case before lower case); equal names keep their order.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const Device& a, const Device& b) { return QString::compare(a.name, b.name) < 0; });
}

std::optional<int> BatteryDevices::level(const QString& text) {
    // Accepts "85", "85%" and " 85 % ", but not "8.5", "-5" or "1000". Three digits cannot
    // overflow toInt(); 101 to 999 fail the check below.
    static const QRegularExpression whole(QStringLiteral("^\\s*(\\d{1,3})\\s*%?\\s*$"));
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int value = m.captured(1).toInt();
    if (value > 100) return std::nullopt;
    return value;
}

// An unexpected shape anywhere on the way, even in one device, gives an empty list, while a device
// without a readable level is merely left out.
QList<BatteryDevices::Device> BatteryDevices::parse(const QByteArray& data) {
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isObject()) return {};
    const QJsonValue report = doc.object().value(QStringLiteral("SPBluetoothDataType"));
    if (!report.isArray() || report.toArray().isEmpty() || !report.toArray().first().isObject()) return {};
    const QJsonValue connected = report.toArray().first().toObject().value(QStringLiteral("device_connected"));
    if (!connected.isArray()) return {};
    QList<Device> out;
    for (const QJsonValue& entry : connected.toArray()) {
        if (!entry.isObject()) return {};
        const QJsonObject named = entry.toObject();
        // Each entry maps device names to their properties.
        for (const QString& name : named.keys()) {
            const QJsonValue props = named.value(name);
            if (!props.isObject()) return {};
            const QJsonObject p = props.toObject();
            // The weakest part speaks for the device: matching keys with 80 and 65 give 65, and
            // the case's level is not counted.
            std::optional<int> lowest;
            for (auto it = p.constBegin(); it != p.constEnd(); ++it) {
                if (!it.key().startsWith(QLatin1String("device_batteryLevel")) ||
                    it.key() == QLatin1String("device_batteryLevelCase"))
                    continue;
                const QJsonValue v = it.value();
                // Numbers pass through text so that level() judges both forms: 85 counts, 85.5
                // does not.
                const QString text = v.isString()   ? v.toString()
                                     : v.isDouble() ? QString::number(v.toDouble())
                                                    : QString();
                if (const auto l = level(text)) lowest = lowest ? std::min(*lowest, *l) : *l;
            }
            if (!lowest) continue;
            const QJsonValue kind = p.value(QStringLiteral("device_minorType"));
            out << Device{name, *lowest, kind.isString() ? kind.toString() : QString()};
        }
    }
    sortByName(out);
    return out;
}

QString BatteryDevices::symbol(const QString& kind, const QString& name) {
    const QString k = kind.toLower();
    const QString n = name.toLower();
    // The longer names must come first, since "airpods max" also contains "airpods". These tests
    // go by name and win over the kind, so such a device does not end up with the plain headphones
    // picture.
    if (n.contains(QLatin1String("airpods max"))) return QStringLiteral("airpodsmax");
    if (n.contains(QLatin1String("airpods pro"))) return QStringLiteral("airpodspro");
    if (n.contains(QLatin1String("airpods"))) return QStringLiteral("airpods");
    if (k.contains(QLatin1String("keyboard")) || n.contains(QLatin1String("keyboard")))
        return QStringLiteral("keyboard");
    if (k.contains(QLatin1String("mouse")) || n.contains(QLatin1String("mouse"))) return QStringLiteral("magicmouse");
    if (n.contains(QLatin1String("trackpad"))) return QStringLiteral("rectangle.and.hand.point.up.left");
    if (k.contains(QLatin1String("headset")) || k.contains(QLatin1String("headphones")))
        return QStringLiteral("headphones");
    return QStringLiteral("dot.radiowaves.left.and.right");
}
