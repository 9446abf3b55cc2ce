#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>

#include <optional>

// The Bluetooth daemon: the devices it knows and a device's Connect, on the system bus (first
// reached when asked, which may wait on the bus daemon) or on another bus. Every call blocks: run
// it on a worker. Tests install a stand-in.
class BlueZ {
public:
    struct Device {
        QString path;  // object path; lists are in object-path order
        QString name;  // "Name"
        QString alias; // "Alias", or "Name" where the device has none
        QString address;
        QString icon;            // "Icon": the freedesktop icon name ("audio-headset", "input-mouse")
        quint32 deviceClass = 0; // "Class": the major class sits in bits 8–12
        bool paired = false;
        bool connected = false;
        std::optional<int> battery; // percent, where the device reports it
    };

    BlueZ() = default;
    explicit BlueZ(QDBusConnection bus) : m_bus(std::move(bus)) {}
    virtual ~BlueZ() = default;

    // Every device object; none when the daemon does not answer.
    virtual std::optional<QList<Device>> devices() const;
    // Asks the device to connect and waits up to 30 s for the answer.
    virtual void connectDevice(const QString& path) const;

    // The installed stand-in, else the system bus's daemon.
    static const BlueZ& current();
    // Installs a stand-in (not owned); nullptr puts the system one back.
    static void install(const BlueZ* bluez);

private:
    QDBusConnection bus() const;
    std::optional<QDBusConnection> m_bus; // none: the system bus
};
