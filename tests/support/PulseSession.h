#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A private sound server for peer tests: `pulseaudio -n` with two null sinks ("one", the default,
// and "two") and a null source ("mic", the default input), reached on its own socket. start() sets
// PULSE_SERVER for this process (children inherit it); the server ends with the object.
class PulseSession {
public:
    PulseSession() = default;
    ~PulseSession();
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    // False with the reason when the server could not start. With a socket path, the server
    // listens there and PULSE_SERVER is left unset for this process, as on a desktop where the
    // server sits at its usual place.
    bool start(QString* why, const QString& socket = {});
    // Lines of the server's own daemon.conf ("flat-volumes = yes"), given before start().
    QStringList daemonConf;
    QString server() const { return m_server; }

    // Runs pactl against the server; its output, or none when it failed.
    std::optional<QString> pactl(const QStringList& args) const;

    // Plays a sine tone into a sink until the process ends or is killed.
    std::unique_ptr<QProcess> playTone(const QString& sink, double hertz, double seconds, double amplitude = 0.3);
    // Records from a source with the given client properties ("key=value"), discarding the audio.
    std::unique_ptr<QProcess> recordAs(const QString& source, const QStringList& properties) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_daemon;
    QString m_server;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// Turns the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(const std::function<bool()>& condition, int ms = 5000);

// Skips the current test with the reason when the server cannot start.
#define LUMBRA_REQUIRE_PULSE(session)                                                                                  \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        if (!(session).start(&why_)) GTEST_SKIP() << "no private sound server: " << why_.toStdString();                \
    } while (0)
