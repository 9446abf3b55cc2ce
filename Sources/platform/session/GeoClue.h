#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

class QDBusMessage;

// One location at city accuracy from GeoClue2 on the system bus (first reached on a worker).
// Every bus call runs on a worker; the answers come back on the main thread as signals.
class GeoClue : public QObject {
    Q_OBJECT
public:
    enum class Failure {
        Off,    // no service, or the user or the agent refused
        Failed, // the service answered with another error
    };

    static GeoClue& shared();
    explicit GeoClue(std::optional<QDBusConnection> bus, QObject* parent = nullptr);
    ~GeoClue() override;

    // Asks for one location; `located` or `failed` follows. Returns at once.
    void locate();

    // What the client says it is (GeoClue hands it to the desktop's location agent).
    static constexpr const char* kDesktopId = "lumbra";

signals:
    void located(double latitude, double longitude);
    void failed(GeoClue::Failure why);

private slots:
    void onLocationUpdated(const QDBusMessage& message);

private:
    QDBusConnection bus() const;

    std::optional<QDBusConnection> m_bus;
    std::unique_ptr<QThreadPool> m_queue;
    QString m_client; // object path, once made
};
