#include "media/Calls.h"

Calls& Calls::shared() {
    static Calls* instance = new Calls;
    return *instance;
}

void Calls::setActive(const std::optional<Call>& call) {
    if (m_active == call) return;
    m_active = call;
    emit activeChanged();
}

void Calls::poll() {}
