#include "agents/TurnSummaryView.h"

TurnSummaryView::TurnSummaryView(const AgentTurns::Summary& summary, QWidget* parent)
    : QWidget(parent), m_summary(summary) {}
