#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

class QDBusMessage;

// The Wi-Fi state NetworkManager reports, kept in a cache. The bus is asked on a worker at start
// and again after every property change NetworkManager announces, so reading the cache never
// waits on the bus: a daemon that hangs costs a stale value, never a frozen caller.
class NetworkManager : public QObject {
    Q_OBJECT
public:
    struct AccessPoint {
        QByteArray ssid;
        quint32 frequency = 0; // MHz
        quint32 flags = 0;     // NM80211ApFlags
        quint32 wpaFlags = 0;  // NM80211ApSecurityFlags
        quint32 rsnFlags = 0;
        bool operator==(const AccessPoint&) const = default;
    };
    struct State {
        bool service = false;                   // NetworkManager answered
        bool wifi = false;                      // it has a Wi-Fi device
        QString interface;                      // that device's interface name
        quint32 bitrate = 0;                    // kbit/s
        std::optional<AccessPoint> accessPoint; // the joined network
        QString accessPointPath;
        QString primaryConnection; // object path of the connection that carries traffic
        bool operator==(const State&) const = default;
    };

    // On the system bus, which is first reached on a worker.
    static NetworkManager& shared();
    // On another bus (tests).
    explicit NetworkManager(std::optional<QDBusConnection> bus, QObject* parent = nullptr);
    ~NetworkManager() override;

    // Starts watching; later calls do nothing. Returns at once.
    void start();
    // The last answer; nothing known before the first.
    State state() const { return m_state; }
    // Answers have arrived since start.
    int answers() const { return m_answers; }
    // A question is on its way, or another is due after it.
    bool asking() const { return m_asking || m_again; }

    // Blocking: everything the state holds, asked on the bus.
    static State query(const QDBusConnection& bus);

signals:
    void changed();
    // The connection that carries traffic is another one (a VPN came up, the network changed).
    void primaryConnectionChanged();

private slots:
    void onPropertiesChanged(const QDBusMessage& message);

private:
    void ask();
    void apply(const State& state);

    std::optional<QDBusConnection> m_bus;
    std::unique_ptr<QThreadPool> m_queue;
    bool m_started = false;
    std::atomic<bool> m_subscribed{false};
    bool m_asking = false;
    bool m_again = false;
    State m_state;
    int m_answers = 0;
};
