#include "platform/NetCounters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace NetCounters {

std::optional<Counters> parse(const QByteArray& table, const QSet<QString>& interfaces) {
    const QList<QByteArray> lines = table.split('\n');
    if (lines.size() < 3) return std::nullopt; // two header lines, then one line per interface
    Counters sum;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        if (!interfaces.contains(QString::fromUtf8(line.left(colon).trimmed()))) continue;
        const QList<QByteArray> fields = line.mid(colon + 1).simplified().split(' ');
        // received: bytes packets errs drop fifo frame compressed multicast; then sent: bytes ...
        if (fields.size() < 9) continue;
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

} // namespace NetCounters
