#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;
class QSocketNotifier;

// One program running on a fresh pseudo-terminal: it is the leader of its own session with the
// terminal's slave side as controlling terminal and standard input, output and error; we hold the
// master side. Closing ends the session: the master closes (the program gets SIGHUP) and its
// process group is killed a second later if it is still there.
class PseudoTerminal : public QObject {
    Q_OBJECT
public:
    explicit PseudoTerminal(QObject* parent = nullptr);
    ~PseudoTerminal() override;

    struct Launch {
        QString program;
        QStringList arguments;
        QProcessEnvironment environment;
        QString workingDirectory;
    };
    enum class Result { Started, NoTerminal, NotStarted };
    // Opens the terminal and launches; `error` gets the system's reason for NotStarted.
    Result start(const Launch& launch, QString* error = nullptr);

    bool running() const { return m_running; }
    qint64 pid() const { return m_pid; }
    // Writes the bytes to the master in one write; false when nothing runs or the write failed.
    bool write(const QByteArray& bytes);
    // Ends the session as described above; the finished signal still follows when the program ends.
    void close();

    // The user's login shell: $SHELL, else the passwd entry's, else /bin/zsh when present, else /bin/sh.
    static QString loginShell();

signals:
    void data(const QByteArray& bytes);
    void finished();

private:
    void readable();
    void closeMaster();

    int m_master = -1;
    QSocketNotifier* m_notifier = nullptr;
    QProcess* m_process = nullptr;
    qint64 m_pid = 0;
    bool m_running = false;
};
