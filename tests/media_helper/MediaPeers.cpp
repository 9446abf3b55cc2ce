/*
 * Runs the two child processes the tests talk to and turns their standard output into lines.
 * FakePlayer takes JSON commands on its input and keeps every line it has printed, while Helper
 * hands each line out once. There is no event loop here, so output arrives only while a QProcess
 * wait is running, and every read goes through a loop that waits until a deadline. Both
 * destructors make sure a child doesn't outlive its test.
 */
#include "media_helper/MediaPeers.h"

#include "media/SystemMedia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>

namespace MediaPeers {

QString library() { return QCoreApplication::applicationDirPath() + QStringLiteral("/ZorbelMedia.so"); }

QString fakePlayerScript() { return QStringLiteral(LUMBRA_SOURCE_DIR "/tests/peers/fake_mpris_player.py"); }

FakePlayer::FakePlayer(QString name) : m_name(std::move(name)) {}

// The player gets 2 seconds to end by itself before it is killed.
FakePlayer::~FakePlayer() {
    if (m_proc.state() == QProcess::NotRunning) return;
    m_proc.closeWriteChannel(); // end of input ends the player
    if (!m_proc.waitForFinished(2000)) {
        m_proc.kill();
        m_proc.waitForFinished(1000);
    }
}

// Returns only after the player has printed its "ready" line, so a test may use uniqueName()
// straight away. On failure *why holds the reason, which LUMBRA_REQUIRE_PLAYER shows when it skips
// the test.
bool FakePlayer::start(QString* why) {
    if (!QFileInfo::exists(QString::fromLatin1(kPython))) {
        *why = QStringLiteral("no /usr/bin/python3");
        return false;
    }
    QStringList args{fakePlayerScript()};
    if (m_name.isEmpty())
        args << QStringLiteral("--no-name");
    else
        args << QStringLiteral("--name") << m_name;
    // Error text must stay out of standard output, which is parsed line by line; start() reads it
    // separately when the player doesn't get ready.
    m_proc.setProcessChannelMode(QProcess::SeparateChannels);
    m_proc.start(QString::fromLatin1(kPython), args);
    if (!m_proc.waitForStarted(3000)) {
        *why = m_proc.errorString();
        return false;
    }
    const auto ready = waitFor(QStringLiteral("ready "), 5000);
    if (!ready) {
        *why = QString::fromUtf8(m_proc.readAllStandardError());
        return false;
    }
    // "ready " is 6 characters long; the rest of the line is the connection's unique name.
    m_unique = ready->mid(6);
    return true;
}

void FakePlayer::send(const QByteArray& json) {
    m_proc.write(json + '\n');
    m_proc.waitForBytesWritten(1000);
}

// waitFor() also returns an "error ..." line for this prefix, so the answer is compared once more;
// a refused command gives false at once instead of after 3 seconds.
bool FakePlayer::command(const QByteArray& json) {
    send(json);
    const auto answer = waitFor(QStringLiteral("ok"), 3000);
    return answer && *answer == QLatin1String("ok");
}

void FakePlayer::drain() {
    // Without an event loop QProcess only reads the pipe inside its waits.
    while (m_proc.bytesAvailable() == 0 && m_proc.waitForReadyRead(0)) {}
    m_buffer += m_proc.readAllStandardOutput();
    // Only whole lines move to m_lines. An unfinished one stays in m_buffer until a later read
    // brings its line feed.
    for (qsizetype nl = m_buffer.indexOf('\n'); nl >= 0; nl = m_buffer.indexOf('\n')) {
        m_lines << QString::fromUtf8(m_buffer.left(nl));
        m_buffer.remove(0, nl + 1);
    }
}

// m_seen marks how far the waits have read. Lines passed over on the way to a match are not
// offered to a later wait, but they remain in m_lines, where calls() and emitted() still find
// them.
std::optional<QString> FakePlayer::waitFor(const QString& prefix, int ms) {
    // "error ..." answers a command that could not be carried out; it ends the wait.
    const auto matches = [&](const QString& line) {
        return line.startsWith(prefix) || (prefix == QLatin1String("ok") && line.startsWith(QLatin1String("error ")));
    };
    QElapsedTimer t;
    t.start();
    for (;;) {
        drain();
        while (m_seen < m_lines.size()) {
            const QString line = m_lines.at(m_seen++);
            if (matches(line)) return line;
        }
        // ms limits the whole wait, not each read, so a stream of other lines can't prolong it.
        // Lines already printed are looked at before this check, even with ms at 0 or the player
        // gone.
        const qint64 left = ms - t.elapsed();
        if (left <= 0 || m_proc.state() == QProcess::NotRunning) return std::nullopt;
        m_proc.waitForReadyRead(int(left));
    }
}

// Goes through all lines since the start, whatever waitFor() has already consumed, so repeated
// calls return the earlier entries again.
QStringList FakePlayer::calls() {
    drain();
    QStringList out;
    for (const QString& l : m_lines)
        if (l.startsWith(QLatin1String("call "))) out << l.mid(5);
    return out;
}

QList<qint64> FakePlayer::emitted() {
    drain();
    QList<qint64> out;
    for (const QString& l : m_lines)
        if (l.startsWith(QLatin1String("emitted "))) out << l.mid(8).toLongLong();
    return out;
}

// A failed start isn't reported here; it shows later, when nextRawLine() finds the process not
// running and returns nothing.
Helper::Helper(const char* exportName, QProcessEnvironment env, QString library) {
    m_proc.setProcessEnvironment(env);
    m_proc.start(QString::fromLatin1(kPerl), {QStringLiteral("-e"), QString::fromLatin1(SystemMedia::loaderScript),
                                              library, QString::fromLatin1(exportName)});
    m_proc.waitForStarted(3000);
}

Helper::~Helper() {
    if (m_proc.state() == QProcess::NotRunning) return;
    m_proc.kill();
    m_proc.waitForFinished(2000);
}

// On a timeout an incomplete line stays in m_buffer, so the next call can complete it.
std::optional<QByteArray> Helper::nextRawLine(int ms) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        m_buffer += m_proc.readAllStandardOutput();
        const qsizetype nl = m_buffer.indexOf('\n');
        if (nl >= 0) {
            QByteArray line = m_buffer.left(nl);
            m_buffer.remove(0, nl + 1);
            return line;
        }
        const qint64 left = ms - t.elapsed();
        if (left <= 0 || m_proc.state() == QProcess::NotRunning) return std::nullopt;
        m_proc.waitForReadyRead(int(left));
    }
}

// Empty also when a line did arrive but is no JSON object; that line is used up all the same.
std::optional<QJsonObject> Helper::nextLine(int ms) {
    const auto raw = nextRawLine(ms);
    if (!raw) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*raw);
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}

// waitForFinished() returns false for a process that has already ended, hence the state check
// first.
bool Helper::finish(int ms) { return m_proc.state() == QProcess::NotRunning || m_proc.waitForFinished(ms); }

// Hands over everything not yet taken by nextRawLine(), including an unfinished last line, and
// leaves the buffer empty.
QByteArray Helper::output() {
    m_buffer += m_proc.readAllStandardOutput();
    return std::exchange(m_buffer, {});
}

} // namespace MediaPeers
