#pragma once

#include "agents/TurnTracker.h"
#include "core/SummaryCard.h"

#include <QObject>
#include <optional>

class DelayedWork;
struct IslandOverlay;

// Follows the coding agent's transcripts and shows what each turn cost as a short summary island;
// it also shows the summaries other features hand it, one at a time.
class AgentTurns : public QObject {
    Q_OBJECT
public:
    using Summary = SummaryCard;

    static AgentTurns& shared();
    // The turn summary overlay.
    static IslandOverlay islandOverlay();

    explicit AgentTurns(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<Summary>& current() const { return m_current; }
    void setCurrent(const std::optional<Summary>& summary);

    // Puts the summary on show at once, in the island's animation; the caller arms its dismissal.
    void show(const Summary& summary);
    // Cancels the pending dismissal and clears whatever summary shows after that many seconds.
    void armDismiss(double seconds);
    // Cancels the pending dismissal only (the pointer rests on the summary).
    void holdDismiss();
    // Cancels the pending dismissal and clears the summary now.
    void close();
    bool dismissPending() const;

    // Starts following the transcripts.
    void start();
    // Reads new transcript lines and shows each turn that just ended for 5 s; runs on the
    // tracker's own worker, one pass at a time.
    void poll();
    // A sample turn: $102.33 for the session, $5.75 and 14.3M tokens for the turn.
    void preview();
    static constexpr double kShowSeconds = 5;

signals:
    void currentChanged();

private:
    std::optional<Summary> m_current;
    std::shared_ptr<DelayedWork> m_dismiss;
    TurnTracker m_tracker{TurnTracker::defaultRoot(), &AgentTurns::revealLater}; // the worker's own
    static void revealLater(const QString& folder);
};
