#include "agents/AgentHook.h"

AgentHook& AgentHook::shared() {
    static AgentHook* instance = new AgentHook;
    return *instance;
}

void AgentHook::setCurrent(const std::optional<Request>& request) {
    if (m_current == request) return;
    m_current = request;
    emit currentChanged();
}

void AgentHook::start() {}

bool AgentHook::writeScript(const QString&, QString* error) {
    if (error) *error = QStringLiteral("The agent hook is not available yet.");
    return false;
}
