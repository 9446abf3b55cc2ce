/*
 * Runs a pulseaudio of its own with two null sinks, a null source and a unix socket, using a
 * temporary folder as its home, and points pactl, pacat and parec at it. start() comes first,
 * because the tools take the server's address from m_server. The destructor ends the daemon and
 * puts PULSE_SERVER back. waitUntil() is the polling helper for tests whose condition depends on
 * events.
 */
#include "support/PulseSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cmath>

namespace {

std::optional<QString> runTool(const QString& tool, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(tool, args);
    // Failure to start, a timeout, a crash and a non-zero exit all give nullopt. Success without
    // output gives an empty string, which still holds a value, so callers can test for failure
    // with "!".
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        // Looked at only after the condition was false, so the condition is tested at least once,
        // even with 0 ms, and one that holds wins over a deadline that has passed.
        if (deadline.hasExpired()) return false;
        // Delivers queued signals and calls, without which a condition that depends on them would
        // never change. The short sleep keeps the loop from spinning when there are no events.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

PulseSession::~PulseSession() {
    if (m_daemon) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(3000)) m_daemon->kill();
        m_daemon->waitForFinished(1000);
    }
    // Set just before PULSE_SERVER is changed, so an empty address means the variable was left
    // alone.
    if (!m_server.isEmpty()) {
        if (m_hadPrevious)
            qputenv("PULSE_SERVER", m_previous);
        else
            qunsetenv("PULSE_SERVER");
    }
}

bool PulseSession::start(QString* why, const QString& at) {
    const QString exe = QStandardPaths::findExecutable("pulseaudio");
    if (exe.isEmpty() || QStandardPaths::findExecutable("pactl").isEmpty()) {
        *why = "pulseaudio or pactl is not installed";
        return false;
    }
    if (!m_dir.isValid()) {
        *why = "no temporary folder";
        return false;
    }
    const QString runtime = m_dir.path() + "/runtime";
    QDir().mkpath(runtime);
    // A runtime directory must be open to its owner alone.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Settings have to be in daemonConf before start(). The server finds the file because its HOME
    // is the temporary folder.
    if (!daemonConf.isEmpty()) {
        QDir().mkpath(m_dir.path() + "/.config/pulse");
        QFile conf(m_dir.path() + "/.config/pulse/daemon.conf");
        if (!conf.open(QIODevice::WriteOnly) || conf.write((daemonConf.join('\n') + '\n').toUtf8()) < 0) {
            *why = "the server's settings could not be written";
            return false;
        }
    }
    const QString socket = at.isEmpty() ? m_dir.path() + "/pulse" : at;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("HOME", m_dir.path());
    // Keeps the new server away from the sound server and session bus of whoever runs the tests.
    env.remove("PULSE_SERVER");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessEnvironment(env);
    m_daemon->setProcessChannelMode(QProcess::MergedChannels);
    // "-n" skips the default script, so the modules named here are the ones loaded at startup. The
    // idle time of -1 keeps the server up while it has no clients, and without daemonizing it
    // stays our child.
    m_daemon->start(exe, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--system=no",
                          "--realtime=no", "--high-priority=no", "--log-target=stderr", "-L",
                          "module-null-sink sink_name=one sink_properties=device.description=One", "-L",
                          "module-null-sink sink_name=two sink_properties=device.description=Two", "-L",
                          "module-null-source source_name=mic description=Mic", "-L",
                          "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"});
    if (!m_daemon->waitForStarted(3000)) {
        *why = "pulseaudio did not start: " + m_daemon->errorString();
        return false;
    }
    m_server = "unix:" + socket;
    m_hadPrevious = qEnvironmentVariableIsSet("PULSE_SERVER");
    m_previous = qgetenv("PULSE_SERVER");
    // With a socket path from the caller the variable is removed instead, so clients in this
    // process must find the server without it. The tools below still get m_server.
    if (at.isEmpty())
        qputenv("PULSE_SERVER", m_server.toUtf8());
    else
        qunsetenv("PULSE_SERVER");
    QDeadlineTimer deadline(8000);
    // A started process does not listen yet, so ask until it answers. The deadline is checked
    // between tries, each of which may itself take up to 5 seconds; a daemon that exits ends the
    // loop early.
    while (!pactl({"info"})) {
        if (deadline.hasExpired() || m_daemon->state() != QProcess::Running) {
            *why = "pulseaudio did not answer: " + QString::fromUtf8(m_daemon->readAll()).trimmed();
            return false;
        }
        QThread::msleep(20);
    }
    // The source is the default input; the first sink the default output.
    if (!pactl({"set-default-source", "mic"}) || !pactl({"set-default-sink", "one"})) {
        *why = "pulseaudio refused the default devices";
        return false;
    }
    return true;
}

std::optional<QString> PulseSession::pactl(const QStringList& args) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set here and not left to inheritance, because start() removes the variable when it was given
    // a socket path.
    env.insert("PULSE_SERVER", m_server);
    return runTool("pactl", args, env);
}

std::unique_ptr<QProcess> PulseSession::playTone(const QString& sink, double hertz, double seconds, double amplitude) {
    constexpr int rate = 44100; // the null sinks' own rate: no resampling noise in the far bands
    // 30 seconds make 1,323,000 frames, or 5,292,000 bytes at four bytes a sample.
    const int frames = int(seconds * rate);
    const int fade = rate / 50; // 20 ms in and out, so the edges do not click across the spectrum
    QByteArray raw(frames * int(sizeof(float)), Qt::Uninitialized);
    auto* out = reinterpret_cast<float*>(raw.data());
    for (int i = 0; i < frames; ++i) {
        // The smallest of full level, rise and fall. With a fade of 882 frames the factor is 0 at
        // frame 0, 0.5 at frame 441 and 1 from frame 882, and it falls back to 0 at the last
        // frame.
        const double edge = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        out[i] = float(amplitude * edge * std::sin(2 * M_PI * hertz * i / rate));
    }
    const QString path = m_dir.path() + QString("/tone-%1.raw").arg(hertz);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size()) return nullptr;
    // Writes out what is still buffered, so pacat finds the whole tone when it opens the file.
    f.close();
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", m_server);
    p->setProcessEnvironment(env);
    // Read from standard input: given a file, pacat holds the first samples back for a second or more.
    p->setStandardInputFile(path);
    p->start("pacat", {"--playback", "--raw", "--format=float32le", "--rate=44100", "--channels=1", "-d", sink});
    if (!p->waitForStarted(3000)) return nullptr;
    return p;
}

std::unique_ptr<QProcess> PulseSession::recordAs(const QString& source, const QStringList& properties) const {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", m_server);
    // The items are "key=value" pairs parted by spaces, so a value that contains a space needs
    // quotes of its own. They go into the child's copy of the environment and leave this process
    // as it was.
    env.insert("PULSE_PROP", properties.join(' '));
    p->setProcessEnvironment(env);
    // The sound itself is thrown away; otherwise the QProcess would gather it in memory for as
    // long as the recording runs.
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start("parec", {"--raw", "-d", source});
    if (!p->waitForStarted(3000)) return nullptr;
    return p;
}
