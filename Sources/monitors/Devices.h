#pragma once

#include "platform/base/LoadGeneration.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class BlueZ;

// The Bluetooth devices BlueZ knows, asked on the system bus. Without BlueZ (no daemon, no
// adapter service) the model says it is unavailable and lists nothing.
class Devices : public QObject {
    Q_OBJECT
public:
    struct Device {
        QString path; // BlueZ's object path, in the paired-device order
        QString name;
        bool paired = false;
        bool connected = false;
        std::optional<int> battery; // percent, where the device reports it
        bool operator==(const Device&) const = default;
    };

    // On the installed BlueZ facility (the system bus's, which is first reached on a worker).
    static Devices& shared();
    // A model on another daemon (tests).
    explicit Devices(std::shared_ptr<const BlueZ> bluez, QObject* parent = nullptr);

    // Published; `changed` follows any real change.
    // Names of the connected paired devices, in paired-device order; nameless devices left out.
    QStringList connected() const { return m_connected; }
    // "Connected", "Not connected", "Not paired"; "—" before the first answer.
    QString airPods() const { return m_airPods; }
    // The paired devices.
    QList<Device> devices() const { return m_devices; }
    // BlueZ answered the last refresh.
    bool available() const { return m_available; }

    // Asks BlueZ on a worker and publishes on the main thread; returns at once.
    void refresh();

    // Blocking: the paired devices BlueZ reports, in object-path order; none when BlueZ does not
    // answer.
    static std::optional<QList<Device>> query(const BlueZ& bluez);
    static QStringList connectedNames(const QList<Device>& devices);
    static QString airPodsState(const QList<Device>& devices);

signals:
    void changed();

private:
    void apply(const std::optional<QList<Device>>& devices);

    Devices() = default;
    std::shared_ptr<const BlueZ> m_bluez; // none: the installed facility
    LoadGeneration m_runs;
    QStringList m_connected;
    QString m_airPods = QStringLiteral("—");
    QList<Device> m_devices;
    bool m_available = false;
};
