#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// The kernel's device events (uevents) of one subsystem ("power_supply", "backlight"): a device
// added, removed or changed, as the kernel broadcasts them to every listener.
class KernelEvents : public QObject {
    Q_OBJECT
public:
    explicit KernelEvents(QByteArray subsystem, QObject* parent = nullptr);
    ~KernelEvents() override;

    // The kernel accepted the listener (false where netlink is closed to us).
    bool listening() const { return m_socket >= 0; }

    // Whether one uevent message ("action@devpath" then NUL-separated KEY=value fields) is of the
    // subsystem.
    static bool concerns(QByteArrayView message, QByteArrayView subsystem);

signals:
    // One or more events of the subsystem arrived together.
    void changed();

private:
    void read();

    QByteArray m_subsystem;
    int m_socket = -1;
    QSocketNotifier* m_notifier = nullptr;
};
