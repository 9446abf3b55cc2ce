#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// The traffic counters of the network cards: /proc/net/dev summed over the interfaces sysfs backs
// with a device.
namespace NetCounters {

// Bytes received and sent, summed over the wired and wireless network cards.
struct Counters {
    quint64 down = 0;
    quint64 up = 0;
    bool operator==(const Counters&) const = default;
};
// Blocking (reads /proc and sysfs): none when the interface table cannot be read.
std::optional<Counters> read(const QString& procRoot = QStringLiteral("/proc"),
                             const QString& sysRoot = QStringLiteral("/sys"));
// The interface table (/proc/net/dev) summed over the named interfaces.
std::optional<Counters> parse(const QByteArray& table, const QSet<QString>& interfaces);
// The interfaces backed by a device (wired and Wi-Fi cards); loopback, bridges, tunnels and
// container links have none.
QSet<QString> hardwareInterfaces(const QString& sysNet = QStringLiteral("/sys/class/net"));

// The first IPv4 address, in dotted form, of an interface in the set, in the system's interface
// order; none when no such interface has one.
std::optional<QString> firstIPv4(const QSet<QString>& interfaces);

// Signal levels in dBm by interface, from the wireless table (/proc/net/wireless). Drivers that
// give no level in dBm (0, or a relative quality figure) are left out.
QHash<QString, int> parseWireless(const QByteArray& table);
QHash<QString, int> wirelessLevels(const QString& procRoot = QStringLiteral("/proc"));

} // namespace NetCounters
