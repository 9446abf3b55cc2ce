#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <optional>

// gnome-keyring-daemon serving only secrets on the private bus, with a login keyring made and
// unlocked by a throw-away password in the test's own data folder.
class KeyringDaemon {
public:
    KeyringDaemon() = default;
    ~KeyringDaemon();
    KeyringDaemon(const KeyringDaemon&) = delete;
    KeyringDaemon& operator=(const KeyringDaemon&) = delete;

    // False with the reason when the daemon is missing or no login keyring appeared.
    bool start(const QString& busAddress, QString* why);
    QDBusConnection& bus() { return *m_conn; }

private:
    QProcess m_process;
    std::optional<QDBusConnection> m_conn;
};
