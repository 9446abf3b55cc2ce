#include "agents/AgentTurns.h"

AgentTurns& AgentTurns::shared() {
    static AgentTurns* instance = new AgentTurns;
    return *instance;
}

void AgentTurns::start() {}

void AgentTurns::poll() {}
