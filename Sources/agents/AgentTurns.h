#pragma once

#include "core/SummaryCard.h"

#include <QObject>
#include <optional>

class DelayedWork;
struct IslandOverlay;

// Follows the coding agent's transcripts and shows what each turn cost as a short summary island;
// it also shows the summaries other features hand it, one at a time. Transcripts are not read yet.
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
    // Reads new transcript lines; runs on the tracker's own worker.
    void poll();

signals:
    void currentChanged();

private:
    std::optional<Summary> m_current;
    std::shared_ptr<DelayedWork> m_dismiss;
};
