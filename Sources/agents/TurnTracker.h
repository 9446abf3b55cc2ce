#pragma once

#include "core/SummaryCard.h"
#include "platform/system/AgentProcesses.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Reads the coding agent's transcripts (one JSON-lines file per conversation, two levels under its
// projects folder) from where it last stopped, counts what each reply would cost at API prices,
// and hands back a summary for every turn that just ended. Reads only; keeps its state in memory.
// Not thread-safe: one worker runs every pass.
class TurnTracker {
public:
    // What one transcript has told so far.
    struct Track {
        qint64 offset = 0; // just after a line feed
        double session = 0;
        double turn = 0;
        qint64 tokens = 0;
        QSet<QString> seen; // replies already counted
        QString cwd;
        QString announced; // the last turn end shown
        std::optional<FileIdentity> file;
    };
    struct TurnEnd {
        QString id;
        QDateTime at;
        bool operator==(const TurnEnd&) const = default;
    };

    static constexpr double kRecentSeconds = 600;
    static constexpr double kAnnounceSeconds = 30;
    // A line longer than this is skipped whole: no transcript line of the agent comes near it.
    static constexpr qint64 kLongestLine = 16 << 20;

    // `root` is the agent's projects folder; `reveal` brings the terminal of a folder forward.
    explicit TurnTracker(QString root = defaultRoot(), std::function<void(const QString&)> reveal = {});
    static QString defaultRoot();

    // One JSON line into the track; a turn end when the line ended the agent's turn. A turn end
    // without a readable time takes `fallback`.
    static std::optional<TurnEnd> apply(QByteArrayView line, Track& track, const QDateTime& fallback);
    // The summary of a turn: the session so far, the turn and its tokens.
    static SummaryCard costSummary(const QString& cwd, double session, double turn, qint64 tokens,
                                   std::function<void()> action = {});

    // One pass over the transcripts changed in the last ten minutes; the summaries to show, in
    // listing order.
    QList<SummaryCard> poll(const QDateTime& now);
    const QHash<QString, Track>& tracks() const { return m_tracks; }

private:
    // Reads what was appended to one transcript; the last turn end in it, if any.
    std::optional<TurnEnd> read(const QString& path, qint64 size, const QDateTime& modified, Track& track);

    QString m_root;
    std::function<void(const QString&)> m_reveal;
    QHash<QString, Track> m_tracks;
};

// Brings forward the terminal that runs the agent in that folder: the agent process working there
// (else the first one), then its nearest ancestor that is a regular application. Blocking: /proc
// and the window manager are asked. Nothing happens when nothing is found.
namespace AgentTerminal {
struct Sources {
    std::function<QList<qint32>()> agents;
    std::function<QString(qint32)> workingFolder;
    std::function<std::optional<qint32>(qint32)> parent;
    // Raises the regular application of that pid; false when the pid has none.
    std::function<bool(qint32)> raise;
    static Sources system();
};
// The pid whose application was raised, or none.
std::optional<qint32> reveal(const QString& folder, const Sources& sources = Sources::system());
} // namespace AgentTerminal
