/*
 * Subscribes to logind's PrepareForSleep on a worker thread and turns its flag into sleeping
 * (true) or resumed (false).
 */
#include "platform/session/SystemSleep.h"

#include <QtConcurrent>

SystemSleep& SystemSleep::shared() {
    static SystemSleep* instance = new SystemSleep(QDBusConnection::systemBus());
    return *instance;
}

SystemSleep::SystemSleep(const QDBusConnection& logind, QObject* parent) : QObject(parent) {
    m_setup = QtConcurrent::run([this, bus = logind] {
        QDBusConnection conn = bus;
        if (conn.isConnected())
            conn.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                         SLOT(prepareForSleep(bool)));
        // Queued, so ready is emitted from the object's own thread and not from the worker.
        QMetaObject::invokeMethod(this, &SystemSleep::ready, Qt::QueuedConnection);
    });
}

// The worker uses this object, so destruction must wait for it.
SystemSleep::~SystemSleep() { m_setup.waitForFinished(); }

void SystemSleep::prepareForSleep(bool start) {
    if (start)
        emit sleeping();
    else
        emit resumed();
}
