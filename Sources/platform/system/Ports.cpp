/*
 * Finds listening sockets by joining two views of /proc on the socket inode. The tables under net
 * give address and inode but no process; the descriptor links of each process give inodes but no
 * address. The list reads the four tables first, then walks the processes, and the join turns each
 * pairing into a row. A socket whose holder can't be read still gets a row, with pid 0. Nothing is
 * kept between calls, and what can't be read or parsed is skipped, so a result may be partial but
 * carries no error.
 */
#include "platform/system/Ports.h"

#include "platform/system/KernelNumber.h"
#include "platform/system/Processes.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace Ports {

namespace {

constexpr const char* kTcpListen = "0A";
constexpr const char* kUdpUnconnected = "07";

// An unopenable file reads as empty, which parseTable turns into no sockets, so one absent table
// doesn't cost the others.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The table prints each 32-bit word of the address in host byte order; the words' bytes in memory
// are the address in network order.
std::optional<QByteArray> addressBytes(const QByteArray& hex) {
    // Eight digits are one IPv4 word, 32 are the four words of an IPv6 address; the loop below
    // relies on a multiple of eight.
    if (hex.size() != 8 && hex.size() != 32) return std::nullopt;
    QByteArray bytes;
    for (qsizetype i = 0; i < hex.size(); i += 8) {
        const auto word = kernelNumber<quint32>(QByteArrayView(hex).sliced(i, 8), 16);
        if (!word) return std::nullopt;
        char raw[4];
        // Copying the word's memory undoes the kernel's host-order printing on either endianness:
        // on a little-endian machine 0100007F becomes the bytes 7F 00 00 01.
        std::memcpy(raw, &*word, 4);
        bytes.append(raw, 4);
    }
    return bytes;
}

} // namespace

QString addressText(const QByteArray& hexAddress) {
    const qsizetype colon = hexAddress.indexOf(':');
    if (colon < 0) return {};
    // The port is always four hex digits, so never above 65535.
    const QByteArrayView portHex = QByteArrayView(hexAddress).sliced(colon + 1);
    // The width is checked before the conversion, so "1F90" gives 8080 while "01F90" is rejected.
    const auto portNumber = portHex.size() == 4 ? kernelNumber<quint16>(portHex, 16) : std::nullopt;
    const auto bytes = addressBytes(hexAddress.left(colon));
    if (!portNumber || !bytes) return {};
    QString host;
    if (bytes->count('\0') == bytes->size()) {
        host = QStringLiteral("*");
    } else if (bytes->size() == 4) {
        quint32 v4 = 0;
        // QHostAddress takes the IPv4 address as a number, so the network-order bytes are put
        // together highest first: 7F 00 00 01 becomes 0x7F000001, or 127.0.0.1.
        for (char b : *bytes) v4 = (v4 << 8) | quint8(b);
        host = QHostAddress(v4).toString();
    } else {
        Q_IPV6ADDR v6;
        std::memcpy(&v6, bytes->constData(), 16);
        host = '[' + QHostAddress(v6).toString() + ']';
    }
    return host + ':' + QString::number(*portNumber);
}

QList<Socket> parseTable(const QByteArray& table, bool udp) {
    QList<Socket> out;
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line names the columns
        // The columns are padded with runs of spaces, which simplified() collapses so that the
        // indexes hold. The empty piece after the last newline yields one field and is dropped by
        // the size check.
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        // sl local rem st queues timer retrnsmt uid timeout inode
        if (f.size() < 10) continue;
        if (udp) {
            // Bound and not connected to a peer: the UDP form of listening.
            if (f[3] != kUdpUnconnected || !f[2].endsWith(":0000")) continue;
        } else if (f[3] != kTcpListen) {
            continue;
        }
        const QString address = addressText(f[1]);
        bool ok = false;
        const quint64 inode = f[9].toULongLong(&ok);
        if (address.isEmpty() || !ok) continue;
        out << Socket{address, inode, udp};
    }
    return out;
}

// Walks every numeric folder of procRoot and reads its descriptor links. Pids are sorted first, so
// each inode's list comes out in pid order.
QHash<quint64, QList<Owner>> owners(const QString& procRoot) {
    QHash<quint64, QList<Owner>> out;
    const QDir proc(procRoot);
    QList<qint32> pids;
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint32 pid = entry.toInt(&ok);
        if (ok && pid > 0) pids << pid;
    }
    std::sort(pids.begin(), pids.end());
    static const QByteArray kPrefix = "socket:[";
    for (const qint32 pid : pids) {
        const QByteArray fdDir = QFile::encodeName(procRoot + '/' + QString::number(pid) + QStringLiteral("/fd"));
        DIR* dir = ::opendir(fdDir.constData());
        if (!dir) continue; // another user's process, or ended
        // Several descriptors of one process can refer to the same socket; the set keeps that
        // process from appearing twice under one inode.
        QSet<quint64> seen;
        while (const dirent* d = ::readdir(dir)) {
            if (d->d_name[0] == '.') continue;
            char target[64];
            const ssize_t n = ::readlinkat(::dirfd(dir), d->d_name, target, sizeof target - 1);
            if (n <= 0) continue;
            // readlinkat writes no terminating zero, so the length has to come from its result.
            const QByteArray link(target, n);
            if (!link.startsWith(kPrefix) || !link.endsWith(']')) continue;
            bool ok = false;
            // Takes the digits between prefix and bracket: "socket:[12345]" has 14 characters,
            // less 8 for the prefix and 1 for the bracket leaves 5.
            const quint64 inode = link.mid(kPrefix.size(), link.size() - kPrefix.size() - 1).toULongLong(&ok);
            if (ok) seen << inode;
        }
        ::closedir(dir);
        if (seen.isEmpty()) continue;
        // Read only for processes that hold a socket, which spares a stat read for the rest. The
        // value travels into the entry, where it identifies the process along with its pid.
        const auto start = Processes::startTime(pid, procRoot);
        if (!start) continue; // ended while we looked
        const Owner owner{pid, Processes::command(pid, procRoot), *start};
        for (const quint64 inode : seen) out[inode] << owner;
    }
    return out;
}

int port(const QString& address) {
    // Splitting at every colon also cuts up an IPv6 host, but the port remains the last piece:
    // "[::1]:631" gives "[", "1]" and "631".
    const QStringList pieces = address.split(':', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return 0;
    bool ok = false;
    const int n = pieces.last().toInt(&ok);
    return ok ? n : 0;
}

QString portText(const QString& address) {
    const QStringList pieces = address.split(':', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? address : ':' + pieces.last();
}

QList<Entry> join(const QList<Socket>& sockets, const QHash<quint64, QList<Owner>>& owners) {
    QList<Entry> out;
    QSet<QString> ids;
    for (const Socket& s : sockets) {
        // An inode without a known holder gets one default Owner, so the loop still runs once and
        // the socket shows up with pid 0 and no command.
        const QList<Owner> holders = owners.value(s.inode, {Owner{}});
        for (const Owner& o : holders) {
            Entry e{QString::number(o.pid) + '-' + s.address + (s.udp ? QStringLiteral(" udp") : QString()),
                    o.pid,
                    o.command,
                    s.address,
                    s.udp,
                    o.startTime};
            // One process on one address through several sockets (IPv4 and IPv6 wildcards) is one row.
            if (ids.contains(e.id)) continue;
            ids << e.id;
            out << e;
        }
    }
    // The owning process first, then TCP before UDP, so equal ports keep that order.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.pid < b.pid; });
    // The less important key was sorted first, so this sort must be stable. Pid 900 on 5353, 1200
    // on 80 and 40 on 5353 end as 1200, 40, 900.
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return port(a.address) < port(b.address); });
    return out;
}

QList<Entry> list(const QString& procRoot) {
    QList<Socket> sockets;
    // The TCP tables must come before the UDP ones: both sorts in join keep input order on ties,
    // and that alone puts TCP first for equal port and pid.
    for (const auto& [file, udp] : {std::pair{"tcp", false}, {"tcp6", false}, {"udp", true}, {"udp6", true}})
        sockets << parseTable(readAll(procRoot + QStringLiteral("/net/") + QLatin1String(file)), udp);
    return join(sockets, owners(procRoot));
}

} // namespace Ports
