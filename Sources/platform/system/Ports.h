#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The sockets on which processes of this computer listen: TCP sockets in the listening state and
// unconnected UDP sockets, read from /proc/net and joined to their processes through the
// descriptors in /proc/<pid>/fd.
namespace Ports {

struct Entry {
    QString id;     // pid, "-", address (and " udp" for UDP): unique in one list
    qint32 pid = 0; // 0 when no readable process holds the socket
    QString command;
    QString address; // "*:8080", "127.0.0.1:5000", "[::1]:631"
    bool udp = false;
    quint64 startTime = 0; // the owner's start time, for the guarded Stop
    bool operator==(const Entry&) const = default;
};

// One socket of a /proc/net table.
struct Socket {
    QString address;
    quint64 inode = 0;
    bool udp = false;
};
// The listening sockets of a table ("tcp", "tcp6", "udp", "udp6" files).
QList<Socket> parseTable(const QByteArray& table, bool udp);
// "0100007F:1F90" (the kernel's hex form) as "127.0.0.1:8080"; wildcard addresses as "*". Empty
// for anything the kernel does not write: other widths, signs, prefixes, a port of five digits.
QString addressText(const QByteArray& hexAddress);

struct Owner {
    qint32 pid = 0;
    QString command;
    quint64 startTime = 0;
};
// Socket inode → the processes holding it, in pid order. Processes whose descriptors cannot be
// read are missing.
QHash<quint64, QList<Owner>> owners(const QString& procRoot = QStringLiteral("/proc"));

// Distinct entries per process and address, sorted by port (stable).
QList<Entry> join(const QList<Socket>& sockets, const QHash<quint64, QList<Owner>>& owners);
// The port number after the last ":"; 0 when there is none.
int port(const QString& address);
// ":" and the last piece of the address split at ":", or the whole address without pieces.
QString portText(const QString& address);

// Blocking: the listening sockets of this computer. Never call on the main thread.
QList<Entry> list(const QString& procRoot = QStringLiteral("/proc"));

} // namespace Ports
