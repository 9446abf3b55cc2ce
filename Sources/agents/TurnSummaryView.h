#pragma once

#include "agents/AgentTurns.h"

#include <QWidget>

// The island that sums up one finished agent turn. Draws nothing yet.
class TurnSummaryView : public QWidget {
    Q_OBJECT
public:
    TurnSummaryView(const AgentTurns::Summary& summary, QWidget* parent = nullptr);
    const AgentTurns::Summary& summary() const { return m_summary; }

private:
    AgentTurns::Summary m_summary;
};
