/*
 * Reads network figures from /proc and sysfs and asks Qt for interface addresses. `read` joins two
 * steps, finding the device-backed interfaces and summing their rows in the traffic table.
 * `wirelessLevels` likewise passes its file to a parser that works on bytes alone. Nothing is kept
 * between calls.
 */
#include "platform/system/NetCounters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>

namespace NetCounters {

// No value means the table is too short. A readable table without a matching interface gives zeros
// instead.
std::optional<Counters> parse(const QByteArray& table, const QSet<QString>& interfaces) {
    const QList<QByteArray> lines = table.split('\n');
    if (lines.size() < 3) return std::nullopt; // two header lines, then one line per interface
    Counters sum;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        if (!interfaces.contains(QString::fromUtf8(line.left(colon).trimmed()))) continue;
        // Cutting at the colon first handles a number printed right against it, as in "eth0:123".
        // Collapsing the padding then makes the field positions fixed.
        const QList<QByteArray> fields = line.mid(colon + 1).simplified().split(' ');
        // received: bytes packets errs drop fifo frame compressed multicast; then sent: bytes ...
        if (fields.size() < 9) continue;
        // A field that is not a number adds 0.
        sum.down += fields[0].toULongLong();
        sum.up += fields[8].toULongLong();
    }
    return sum;
}

QSet<QString> hardwareInterfaces(const QString& sysNet) {
    QSet<QString> names;
    const QDir dir(sysNet);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System))
        if (QFileInfo::exists(dir.filePath(name) + QStringLiteral("/device"))) names << name;
    return names;
}

std::optional<Counters> read(const QString& procRoot, const QString& sysRoot) {
    QFile f(procRoot + QStringLiteral("/net/dev"));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return parse(f.readAll(), hardwareInterfaces(sysRoot + QStringLiteral("/class/net")));
}

// An interface with only IPv6 addresses is passed over and the search goes on.
std::optional<QString> firstIPv4(const QSet<QString>& interfaces) {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!interfaces.contains(i.name())) continue;
        for (const QNetworkAddressEntry& entry : i.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) return entry.ip().toString();
    }
    return std::nullopt;
}

QHash<QString, int> parseWireless(const QByteArray& table) {
    QHash<QString, int> levels;
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) { // two header lines
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        // status, link quality, signal level, noise, ...; updated figures end in a point.
        const QList<QByteArray> fields = line.mid(colon + 1).simplified().split(' ');
        if (fields.size() < 3) continue;
        // "-56." loses its point here, since toInt would refuse it.
        QByteArray level = fields[2];
        if (level.endsWith('.')) level.chop(1);
        bool ok = false;
        int value = level.toInt(&ok);
        if (!ok) continue;
        // Old drivers write the level as an unsigned byte: 216 is -40 dBm.
        if (value > 63 && value < 256) value -= 256;
        // Also drops wrapped values too low to be a level: 106 becomes -150 and is kept, while 105
        // becomes -151 and is not.
        if (value >= 0 || value < -150) continue;
        levels.insert(QString::fromUtf8(line.left(colon).trimmed()), value);
    }
    return levels;
}

QHash<QString, int> wirelessLevels(const QString& procRoot) {
    QFile f(procRoot + QStringLiteral("/net/wireless"));
    // A missing or unreadable table gives an empty result, the same as one that lists no usable
    // level.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parseWireless(f.readAll());
}

} // namespace NetCounters
