#include "agents/AgentHook.h"

#include "core/IslandActivities.h"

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

namespace {
// The request overlay never grows past this, whatever its request asks.
constexpr double kMaxRequestHeight = 680;
} // namespace

IslandOverlay AgentHook::islandOverlay() {
    IslandOverlay overlay;
    overlay.size = [](double notchHeight) -> std::optional<QSizeF> {
        const auto& request = shared().current();
        if (!request) return std::nullopt;
        return QSizeF(560, std::min(notchHeight + request->height(), kMaxRequestHeight));
    };
    overlay.largest = [](double) { return QSizeF(560, kMaxRequestHeight); };
    overlay.watch = watchShared<AgentHook>(&AgentHook::currentChanged);
    return overlay;
}
