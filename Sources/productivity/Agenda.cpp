#include "productivity/Agenda.h"

Agenda& Agenda::shared() {
    static Agenda* instance = new Agenda;
    return *instance;
}

void Agenda::setUpcoming(const std::optional<Event>& event) {
    if (m_upcoming == event) return;
    m_upcoming = event;
    emit upcomingChanged();
}

void Agenda::start() {}

void Agenda::reload() {}

void Agenda::joinNext() {}
