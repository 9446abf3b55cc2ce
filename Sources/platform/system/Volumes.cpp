/*
 * Reports newly mounted drives from the mount table and ejects drives through UDisks2. The
 * constructor and the notifier both request a refresh from m_read, whose first function parses the
 * table and whose second passes the list to deliver(). deliver() compares it with the previous
 * list and emits mounted() for what is new. Ejecting is separate: it uses none of the watching
 * object's state and talks to the bus from a worker thread.
 */
#include "platform/system/Volumes.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kUDisks = QStringLiteral("org.freedesktop.UDisks2");
constexpr int kCallTimeoutMs = 30000; // unmounting waits for buffered writes

// The table writes space, tab, newline and backslash as octal escapes ("\040").
QString unescape(const QByteArray& field) {
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        // A backslash without three characters after it, or without an octal code that fits one
        // byte, is copied as it stands. "USB\040KEY" becomes "USB KEY".
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    // Decoded only at the end, since one UTF-8 character may be spread over several bytes.
    return QString::fromUtf8(out);
}

bool isDrivePlace(const QString& mountPoint) {
    return mountPoint.startsWith(QLatin1String("/media/")) || mountPoint.startsWith(QLatin1String("/run/media/"));
}

QByteArray readTable(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace

QString Volume::name() const { return mountPoint.section('/', -1); }

Volumes& Volumes::shared() {
    // Allocated once and not destroyed at exit, so its destructor does not depend on what else is
    // already gone by then.
    static Volumes* instance = new Volumes;
    return *instance;
}

Volumes::Volumes(const QString& mountTable, QObject* parent)
    : QObject(parent), m_table(mountTable), m_read(
                                                this, [mountTable] { return parse(readTable(mountTable)); },
                                                [this](const QList<Volume>& now) { deliver(now); }) {
    // This descriptor serves only to be told of changes; readTable() opens the file afresh for the
    // contents. If it cannot be opened, no read is requested and mounted() is not emitted.
    m_fd = ::open(QFile::encodeName(mountTable).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return;
    // A change of the mount table shows as an exceptional condition on the open file.
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { m_read.request(); });
    // Requested after the notifier is connected, so a mount made in between still causes another
    // read. This first read sets the baseline.
    m_read.request();
}

Volumes::~Volumes() {
    // The notifier has to go before its descriptor is closed. As a child it would otherwise be
    // deleted only by the QObject destructor, after the close.
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

QList<Volume> Volumes::parse(const QByteArray& mountTable) {
    QList<Volume> volumes;
    for (const QByteArray& line : mountTable.split('\n')) {
        // id parent major:minor root mount-point options [optional fields] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies, so the source is found from the dash. In "36 25
        // 8:17 / /media/KEY rw shared:1 - vfat /dev/sdb1 rw" the dash is field 7 and the source
        // field 9. The check for less than 5 also covers a missing dash.
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 2 >= fields.size()) continue;
        Volume v{unescape(fields[4]), unescape(fields[dash + 2])};
        if (isDrivePlace(v.mountPoint) && !v.name().isEmpty()) volumes << v;
    }
    return volumes;
}

void Volumes::deliver(const QList<Volume>& now) {
    const QList<Volume> before = std::exchange(m_known, now);
    // Drives already mounted when watching starts are recorded without a signal.
    if (!m_primed) {
        m_primed = true;
        return;
    }
    // Mount point and device are compared together, so another device at a known mount point
    // counts as new.
    for (const Volume& v : now)
        if (!before.contains(v)) emit mounted(v);
}

QString Volumes::blockObjectPath(const QString& deviceNode) {
    // Links are followed because UDisks2 names its objects after the kernel's device: a mapper
    // link to /dev/dm-0 ends in "dm_2d0".
    const QString real = QFileInfo(deviceNode).canonicalFilePath();
    const QString name = (real.isEmpty() ? deviceNode : real).section('/', -1);
    QString escaped;
    for (const QChar c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            escaped += c;
        else
            escaped += QStringLiteral("_%1").arg(c.unicode() & 0xff, 2, 16, QLatin1Char('0'));
    }
    return "/org/freedesktop/UDisks2/block_devices/" + escaped;
}

bool Volumes::ejectOn(QDBusConnection bus, const Volume& volume) {
    if (!bus.isConnected() || !volume.device.startsWith(QLatin1String("/dev/"))) return false;
    const QString block = blockObjectPath(volume.device);
    const auto call = [&](const QString& path, const QString& interface, const QString& method,
                          const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kUDisks, path, interface, method);
        m.setArguments(args);
        // Each call may block for the whole timeout, and there are up to three in a row.
        return bus.call(m, QDBus::Block, kCallTimeoutMs);
    };
    const QVariantMap noOptions;
    // The file system must be unmounted before its drive is ejected or its loop device deleted. A
    // false result from a later step leaves the volume unmounted.
    if (call(block, "org.freedesktop.UDisks2.Filesystem", "Unmount", {noOptions}).type() == QDBusMessage::ErrorMessage)
        return false;
    const QDBusReply<QDBusVariant> drive =
        call(block, "org.freedesktop.DBus.Properties", "Get",
             {QStringLiteral("org.freedesktop.UDisks2.Block"), QStringLiteral("Drive")});
    const QString drivePath =
        drive.isValid() ? qvariant_cast<QDBusObjectPath>(drive.value().variant()).path() : QString();
    // UDisks2 gives "/" for a block device without a drive. A failed property read leaves the path
    // empty and takes the loop branch too.
    if (!drivePath.isEmpty() && drivePath != "/")
        return call(drivePath, "org.freedesktop.UDisks2.Drive", "Eject", {noOptions}).type() !=
               QDBusMessage::ErrorMessage;
    // No drive behind it: a disk image on a loop device, which is detached.
    return call(block, "org.freedesktop.UDisks2.Loop", "Delete", {noOptions}).type() != QDBusMessage::ErrorMessage;
}

void Volumes::eject(const Volume& volume) {
    (void)QtConcurrent::run([volume] { ejectOn(QDBusConnection::systemBus(), volume); });
}
