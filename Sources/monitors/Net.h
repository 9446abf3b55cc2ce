#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

// Wi-Fi details, addresses and the daily traffic totals under "net.days". No network service is
// read yet, so nothing is published and no totals are added.
class Net : public QObject {
    Q_OBJECT
public:
    static Net& shared();

    // Reads the Wi-Fi and address details.
    void poll();
    // Adds the traffic since the last sample to today's totals while "network.history" is on.
    void sample();

    // Bytes received and sent, summed over the wired and wireless network cards.
    struct Counters {
        quint64 down = 0;
        quint64 up = 0;
        bool operator==(const Counters&) const = default;
    };
    // Blocking (reads /proc and sysfs): none when the interface table cannot be read.
    static std::optional<Counters> counters(const QString& procRoot = QStringLiteral("/proc"),
                                            const QString& sysRoot = QStringLiteral("/sys"));
    // The interface table (/proc/net/dev) summed over the named interfaces.
    static std::optional<Counters> parseCounters(const QByteArray& table, const QSet<QString>& interfaces);
    // The interfaces backed by a device (wired and Wi-Fi cards); loopback, bridges, tunnels and
    // container links have none.
    static QSet<QString> hardwareInterfaces(const QString& sysNet = QStringLiteral("/sys/class/net"));
};
