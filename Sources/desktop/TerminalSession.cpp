/*
 * Runs a shell in a pseudo terminal and keeps its output as bounded plain text. Bytes pass through
 * the Reader, which decodes and cleans them, then gather in m_pending until flush merges them into
 * m_output and signals how much of the old text still stands. Listeners read the new text back
 * through output(), so m_output is set before the signal goes out. start, restart and clear may be
 * called at any time: start does nothing while a shell runs.
 */
#include "desktop/TerminalSession.h"

#include "platform/process/PseudoTerminal.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace {

int graphemes(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

// The UTF-16 position where the last `keep` graphemes begin.
qsizetype lastGraphemes(const QString& text, int keep) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    for (int i = 0; i < keep; ++i)
        if (finder.toPreviousBoundary() <= 0) return 0;
    return finder.position();
}

// Index where the last visible character begins, or 0 for an empty text. Stepping by grapheme lets
// one backspace take a whole emoji or accented letter instead of half a surrogate pair.
qsizetype previousGrapheme(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype at = finder.toPreviousBoundary();
    return at < 0 ? 0 : at;
}

} // namespace

TerminalSession& TerminalSession::shared() {
    static TerminalSession* instance = new TerminalSession;
    return *instance;
}

TerminalSession::TerminalSession(QObject* parent) : QObject(parent) {}

TerminalSession::~TerminalSession() = default;

QString TerminalSession::clean(const QString& text) {
    static const QRegularExpression osc(QStringLiteral("\x1b\\][^\x07\x1b]*(?:\x07|\x1b\\\\)"));
    static const QRegularExpression csi(QStringLiteral("\x1b\\[[\\x{30}-\\x{3f}]*[\\x{20}-\\x{2f}]*[\\x{40}-\\x{7e}]"));
    static const QRegularExpression charset(QStringLiteral("\x1b[()][A-Za-z0-9]"));
    QString out = text;
    out.remove(osc);
    out.remove(csi);
    out.remove(charset);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.remove(QChar('\r'));
    return out;
}

// A shell often erases with backspace, space, backspace: appended to "ab" this gives "a", then "a
// ", then "a". Trimming goes down to kKeep rather than kLimit, so about 20000 more characters fit
// before the next cut.
QString TerminalSession::appended(const QString& output, const QString& text) {
    QString out = output;
    out.reserve(out.size() + text.size());
    qsizetype from = 0;
    // The loop runs one step past the end, so the text after the last backspace is appended like
    // the pieces before it.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QChar(0x08)) continue;
        out.append(QStringView(text).mid(from, i - from));
        if (i < text.size() && !out.isEmpty()) out.truncate(previousGrapheme(out));
        from = i + 1;
    }
    // Graphemes never outnumber UTF-16 units, so short outputs need no count.
    if (out.size() > kLimit && graphemes(out) > kLimit) out = out.mid(lastGraphemes(out, kKeep));
    return out;
}

QString TerminalSession::Reader::feed(const QByteArray& bytes) {
    // The decoder keeps the bytes of a character cut by a read, and m_carry the text of a cut
    // escape sequence. A read that ends in ESC [ 3 holds those three characters back; when "1m"
    // follows, the whole sequence is complete and clean removes it.
    QString text = m_carry + m_decoder.decode(bytes);
    m_carry.clear();
    // An escape sequence still open at the end waits for the rest (a bounded wait: a stray
    // unterminated command is let through rather than held forever).
    static const QRegularExpression open(
        QStringLiteral("\x1b(?:\\][^\x07\x1b]*\x1b?|\\[[\\x{30}-\\x{3f}]*[\\x{20}-\\x{2f}]*|[()])?$"));
    const QRegularExpressionMatch m = open.match(text);
    if (m.hasMatch() && m.capturedLength() < 4096) {
        m_carry = text.mid(m.capturedStart());
        text.truncate(m.capturedStart());
    }
    return clean(text);
}

bool TerminalSession::running() const { return m_terminal && m_terminal->running(); }

void TerminalSession::start() {
    if (running()) return;
    if (!m_terminal) {
        m_terminal = new PseudoTerminal(this);
        connect(m_terminal, &PseudoTerminal::data, this,
                [this](const QByteArray& bytes) { append(m_reader.feed(bytes)); });
        connect(m_terminal, &PseudoTerminal::finished, this, [this] {
            flush();
            append(QStringLiteral("\n[shell exited — press Restart]\n"));
            emit runningChanged(running());
        });
    }
    // A fresh reader drops the half character or open escape sequence that the previous shell may
    // have left behind.
    m_reader = Reader();
    PseudoTerminal::Launch launch;
    launch.program = shellOverride.isEmpty() ? PseudoTerminal::loginShell() : shellOverride;
    launch.arguments = {QStringLiteral("-il")};
    launch.environment = QProcessEnvironment::systemEnvironment();
    // insert replaces a TERM inherited from the desktop session.
    launch.environment.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    launch.environment.insert(QStringLiteral("ZORBEL_TERMINAL"), QStringLiteral("1"));
    launch.workingDirectory = QDir::homePath();
    QString error;
    // On failure the message replaces the whole output and runningChanged is not emitted.
    switch (m_terminal->start(launch, &error)) {
    case PseudoTerminal::Result::Started: emit runningChanged(true); break;
    case PseudoTerminal::Result::NoTerminal: setOutput(QStringLiteral("Couldn't open a terminal.\n"), 0); break;
    case PseudoTerminal::Result::NotStarted:
        setOutput(QStringLiteral("Couldn't start the shell: ") + error + QStringLiteral("\n"), 0);
        break;
    }
}

void TerminalSession::send(const QString& text) {
    if (running()) m_terminal->write(text.toUtf8());
}

void TerminalSession::restart() {
    if (m_terminal) m_terminal->close();
    // Cleared after close, so text queued while closing goes too. A flush still waiting in the
    // event loop then finds nothing and returns.
    m_pending.clear();
    setOutput(QString(), 0);
    emit runningChanged(false);
    // Two quick restarts queue two starts; the later one returns if the shell is already running.
    QTimer::singleShot(restartDelayMs, this, &TerminalSession::start);
}

void TerminalSession::clear() {
    // Takes in waiting text first; otherwise output that came before the Clear would turn up after
    // it.
    flush();
    setOutput(QString(), 0);
}

void TerminalSession::append(const QString& text) {
    if (text.isEmpty()) return;
    // Output is taken in once per event-loop turn, so a fast writer does not cost a re-layout per read.
    m_pending += text;
    if (m_flushQueued) return;
    m_flushQueued = true;
    QTimer::singleShot(0, this, &TerminalSession::flush);
}

void TerminalSession::flush() {
    m_flushQueued = false;
    if (m_pending.isEmpty()) return;
    const QString text = std::exchange(m_pending, QString());
    // With "abc" shown and a backspace and "d" pending, the result is "abd" and kept becomes 2, so
    // a view replaces just the last letter. Plain appending takes the quick comparison and keeps
    // the full old length. The count is in UTF-16 units, not visible characters.
    const QString next = appended(m_output, text);
    // The unchanged head: all of the old output unless backspaces or the trim reached into it.
    qsizetype kept = 0;
    const qsizetype limit = std::min(next.size(), m_output.size());
    if (next.size() >= m_output.size() && QStringView(next).left(m_output.size()) == m_output)
        kept = m_output.size();
    else
        while (kept < limit && next[kept] == m_output[kept]) ++kept;
    setOutput(next, int(kept));
}

void TerminalSession::setOutput(const QString& text, int kept) {
    m_output = text;
    emit outputChanged(kept);
}
