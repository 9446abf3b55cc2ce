#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// Real peers for the media helper's tests: the fake MPRIS player (tests/peers) and a helper
// process running one of ZorbelMedia's exports through /usr/bin/perl and the program's loader.
namespace MediaPeers {

// ZorbelMedia.so in the build root, beside the test program.
QString library();
QString fakePlayerScript();
inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr const char* kPerl = "/usr/bin/perl";

class FakePlayer {
public:
    // name: the suffix of org.mpris.MediaPlayer2.<name>; an empty name owns no player name.
    explicit FakePlayer(QString name = QStringLiteral("fake"));
    ~FakePlayer();
    FakePlayer(const FakePlayer&) = delete;
    FakePlayer& operator=(const FakePlayer&) = delete;

    bool start(QString* why);
    qint64 pid() const { return m_proc.processId(); }
    QString uniqueName() const { return m_unique; }
    // One JSON command (see the script's doc string); true once the player has carried it out.
    bool command(const QByteArray& json);
    // The same without waiting for it to be carried out.
    void send(const QByteArray& json);
    // The next output line starting with prefix, waiting up to ms.
    std::optional<QString> waitFor(const QString& prefix, int ms);
    // Every "call ..." line printed so far, without "call ".
    QStringList calls();
    // CLOCK_MONOTONIC nanoseconds of every PropertiesChanged sent so far.
    QList<qint64> emitted();

private:
    void drain();
    QString m_name;
    QProcess m_proc;
    QByteArray m_buffer;
    QStringList m_lines;
    int m_seen = 0;
    QString m_unique;
};

// A helper process: /usr/bin/perl -e <loader> <library> <export>.
class Helper {
public:
    explicit Helper(const char* exportName, QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
                    QString library = MediaPeers::library());
    ~Helper();
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    qint64 pid() const { return m_proc.processId(); }
    // The next whole line, waiting up to ms.
    std::optional<QByteArray> nextRawLine(int ms);
    std::optional<QJsonObject> nextLine(int ms);
    // True when no line arrives within ms.
    bool quietFor(int ms) { return !nextRawLine(ms); }
    // Waits for the end; false when it runs on.
    bool finish(int ms);
    int exitCode() const { return m_proc.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_proc.exitStatus(); }
    QByteArray output();
    QByteArray errors() { return m_proc.readAllStandardError(); }

private:
    QProcess m_proc;
    QByteArray m_buffer;
};

} // namespace MediaPeers

#define LUMBRA_REQUIRE_PLAYER(player)                                                                                  \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        if (!(player).start(&why_)) GTEST_SKIP() << "fake MPRIS player did not start: " << why_.toStdString();         \
    } while (0)
