#include "productivity/Agenda.h"

#include "core/IslandActivities.h"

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

IslandPill Agenda::islandPill() {
    IslandPill pill;
    pill.kind = Activity::Kind::Event;
    pill.active = [] { return shared().upcoming().has_value(); };
    pill.width = 168;
    pill.watch = watchShared<Agenda>(&Agenda::upcomingChanged);
    return pill;
}
