#pragma once

#include "platform/base/LoadGeneration.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class BlueZ;

// The battery levels of connected Bluetooth accessories, one level per device, sorted by name. The
// list is read from BlueZ on a worker at most every five minutes, whenever a reader asks.
class BatteryDevices : public QObject {
    Q_OBJECT
public:
    struct Device {
        QString name;
        int percent = 0;
        QString kind; // "Headphones", "Keyboard", "Mouse", or empty
        bool operator==(const Device&) const = default;
    };

    // On the installed BlueZ facility.
    static BatteryDevices& shared();
    // A model on another daemon (tests).
    explicit BatteryDevices(std::shared_ptr<const BlueZ> bluez, QObject* parent = nullptr);

    // Published; `changed` follows each refresh that changed it.
    const QList<Device>& devices() const { return m_devices; }

    // Starts a refresh on a worker when the last one was asked for more than 300 s ago; main thread.
    void refreshIfStale();

    // A hardware report in the JSON shape of the Bluetooth profiler ("SPBluetoothDataType" →
    // "device_connected"): the lowest battery level of each device, the charging case left out,
    // devices without a level dropped; sorted by name. Empty for anything unreadable.
    static QList<Device> parse(const QByteArray& data);
    // A level as written: a whole number 0–100 with an optional "%"; anything else is no level.
    static std::optional<int> level(const QString& text);
    // Blocking: the connected devices BlueZ knows that report a battery, named by their alias;
    // empty when BlueZ does not answer.
    static QList<Device> query(const BlueZ& bluez);
    // The kind word for BlueZ's device icon name.
    static QString kindForIcon(const QString& icon);
    // The symbol that stands for a device of that kind and name.
    static QString symbol(const QString& kind, const QString& name);
    static void sortByName(QList<Device>& devices);

signals:
    void changed();

private:
    BatteryDevices() = default;
    void apply(const QList<Device>& devices);

    std::shared_ptr<const BlueZ> m_bluez; // none: the installed facility
    LoadGeneration m_runs;
    QList<Device> m_devices;
    std::optional<QDateTime> m_fetched; // none: never
};
