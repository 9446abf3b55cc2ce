#include "agents/AgentTurns.h"

#include "core/IslandActivities.h"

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

IslandOverlay AgentTurns::islandOverlay() {
    IslandOverlay overlay;
    overlay.size = [](double notchHeight) -> std::optional<QSizeF> {
        if (!shared().current()) return std::nullopt;
        return QSizeF(480, notchHeight + 84);
    };
    overlay.largest = [](double notchHeight) { return QSizeF(480, notchHeight + 84); };
    overlay.watch = watchShared<AgentTurns>(&AgentTurns::currentChanged);
    return overlay;
}
