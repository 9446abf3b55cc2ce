#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// A private `dbus-daemon --session` for tests that need a real session bus. start() sets
// DBUS_SESSION_BUS_ADDRESS for this process (children inherit it); the daemon ends with the object.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False with the reason when the daemon could not start. A config file replaces the standard
    // session configuration (for example one without service activation).
    bool start(QString* why, const QString& configFile = {});
    QString address() const { return m_address; }
    // Ends the daemon now, as a bus that goes away under its clients.
    void stop();

private:
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// Skips the current test with the reason when the bus cannot start.
#define LUMBRA_REQUIRE_PRIVATE_BUS(bus)                                                                                \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        if (!(bus).start(&why_)) GTEST_SKIP() << "no private session bus: " << why_.toStdString();                     \
    } while (0)
