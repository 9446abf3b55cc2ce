#pragma once

#include "platform/base/SerialRefresh.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

// A mounted file system the user sees as a drive: mounted under /media or /run/media, where
// UDisks2 puts removable drives and disk images.
struct Volume {
    QString mountPoint;
    QString device; // the mounted source, for example "/dev/sdb1"
    // The name shown for it: the mount point's last component.
    QString name() const;
    bool operator==(const Volume&) const = default;
};

// New mounts, from the kernel's mount table (/proc/self/mountinfo, which wakes a poll when it
// changes), and ejecting through UDisks2 on the system bus.
class Volumes : public QObject {
    Q_OBJECT
public:
    static Volumes& shared();
    explicit Volumes(const QString& mountTable = QStringLiteral("/proc/self/mountinfo"), QObject* parent = nullptr);
    ~Volumes() override;

    // The drives among the table's mounts, in table order.
    static QList<Volume> parse(const QByteArray& mountTable);

    // Unmounts the volume and ejects its drive (an image's loop device is detached instead).
    // Runs on a worker; failures are ignored.
    static void eject(const Volume& volume);
    // The same on a given bus, blocking; false when any step failed.
    static bool ejectOn(QDBusConnection systemBus, const Volume& volume);
    // UDisks2's object path for a block device node ("/dev/sdb1" → ".../block_devices/sdb1").
    static QString blockObjectPath(const QString& deviceNode);

signals:
    void mounted(const Volume& volume);

private:
    void deliver(const QList<Volume>& now);

    QString m_table;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_primed = false;
    QList<Volume> m_known;
    SerialRefresh<QList<Volume>> m_read;
};
