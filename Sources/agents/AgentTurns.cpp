#include "agents/AgentTurns.h"

AgentTurns& AgentTurns::shared() {
    static AgentTurns* instance = new AgentTurns;
    return *instance;
}

void AgentTurns::setCurrent(const std::optional<Summary>& summary) {
    if (m_current == summary) return;
    m_current = summary;
    emit currentChanged();
}

void AgentTurns::start() {}

void AgentTurns::poll() {}
