#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

// power-profiles-daemon on the system bus (or another bus): the active profile ("power-saver",
// "balanced", "performance"), its changes, and asking for another. The newer service name is used
// when it is there, else the older one. Replies are taken from the daemon's own bus name only.
class PowerProfiles : public QObject {
    Q_OBJECT
public:
    // On the system bus, first reached on a worker.
    explicit PowerProfiles(QObject* parent = nullptr);
    explicit PowerProfiles(QDBusConnection bus, QObject* parent = nullptr);

    // Finds the daemon, reads its profile and follows its changes; `ready` follows once.
    void start();
    // The profile as last read; none without the daemon.
    std::optional<QString> active() const { return m_active; }
    bool started() const { return m_started; }
    // Asks the daemon for the profile; `requested` follows with whether it agreed (polkit decides).
    // Without the daemon it fails at once (queued).
    void request(const QString& profile);

signals:
    void ready();
    // The daemon's profile changed (a system-side change, or the result of a request).
    void activeChanged();
    void requested(bool ok);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void attach(const QDBusConnection& bus, int service);
    void setActive(std::optional<QString> profile);

    std::optional<QDBusConnection> m_bus;
    QString m_service, m_path, m_interface;
    std::optional<QString> m_active;
    bool m_started = false;
};
