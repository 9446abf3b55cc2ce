#include "productivity/Updates.h"

#include "platform/Clock.h"

Updates& Updates::shared() {
    static Updates* instance = new Updates;
    return *instance;
}

void Updates::checkIfStale() {
    if (m_lastCheck && m_lastCheck->secsTo(now()) <= 3600) return;
    // Counted so callers can be observed; the check itself arrives with the updates feature.
    ++m_staleChecks;
}
