#pragma once

#include <QDBusConnection>
#include <QFuture>
#include <QObject>

// logind's word that the machine is about to suspend and that it has resumed ("PrepareForSleep"
// on the system bus). Only the signals of logind's own bus name count.
class SystemSleep : public QObject {
    Q_OBJECT
public:
    // logind on the system bus.
    static SystemSleep& shared();
    // logind on that bus; subscribing blocks on it, so it happens on a worker.
    explicit SystemSleep(const QDBusConnection& logind, QObject* parent = nullptr);
    ~SystemSleep() override;

signals:
    void sleeping();
    void resumed();
    // Subscribing is done (whether or not logind was there).
    void ready();

private slots:
    void prepareForSleep(bool start);

private:
    QFuture<void> m_setup;
};
