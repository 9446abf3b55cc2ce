#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringDecoder>

#include <functional>

class PseudoTerminal;

// The login shell behind the panel's terminal tab, shown as plain text: the shell is told its
// terminal is "dumb", escape sequences are removed and the text is kept to a bounded buffer.
class TerminalSession : public QObject {
    Q_OBJECT
public:
    static TerminalSession& shared();
    explicit TerminalSession(QObject* parent = nullptr);
    ~TerminalSession() override;

    static constexpr int kLimit = 100000; // characters as the user sees them
    static constexpr int kKeep = 80000;

    QString output() const { return m_output; }
    // The tab's Clear; the shell is not told.
    void clear();
    bool running() const;

    // Opens a terminal and launches the shell unless one runs.
    void start();
    // Writes the text's UTF-8 bytes as they are, only while the shell runs.
    void send(const QString& text);
    // Ends the shell, empties the output and starts a new shell a moment later.
    void restart();

    // The operating-system commands, control sequences and character-set selections removed;
    // CR LF becomes LF and other CRs go.
    static QString clean(const QString& text);
    // `output` after appending: a backspace takes the last character (none when empty); above
    // kLimit characters only the last kKeep stay.
    static QString appended(const QString& output, const QString& text);

    // Bytes as they come from the terminal: decoded across reads, escape sequences that a read
    // cut short kept until the rest arrives, then cleaned.
    class Reader {
    public:
        QString feed(const QByteArray& bytes);

    private:
        QStringDecoder m_decoder{QStringDecoder::Utf8};
        QString m_carry;
    };

    // Tests: the shell to run in place of the login shell, and the delay before a restart starts.
    QString shellOverride;
    int restartDelayMs = 200;

signals:
    // `kept` leading characters of the output are as they were at the last signal; the rest is new.
    void outputChanged(int kept);
    void runningChanged(bool running);

private:
    void append(const QString& text);
    void flush();
    void setOutput(const QString& text, int kept);

    QString m_output;
    QString m_pending;
    bool m_flushQueued = false;
    int m_kept = 0;
    PseudoTerminal* m_terminal = nullptr;
    Reader m_reader;
};
