/*
 * Keeps the one upcoming event and describes the pill that shows it. setUpcoming stores the event
 * and emits upcomingChanged, which the pill watches; its callbacks then read the shared instance
 * again.
 */
#include "productivity/Agenda.h"

#include "core/IslandActivities.h"
#include "platform/Clock.h"
#include "ui/Look.h"

#include <algorithm>
#include <cmath>

Agenda& Agenda::shared() {
    // Never deleted, so it stays valid during static destruction.
    static Agenda* instance = new Agenda;
    return *instance;
}

void Agenda::setUpcoming(const std::optional<Event>& event) {
    // Setting an equal event emits nothing.
    if (m_upcoming == event) return;
    m_upcoming = event;
    emit upcomingChanged();
}

void Agenda::start() {}

void Agenda::reload() {}

void Agenda::joinNext() {}

QString Agenda::minutesText(double secondsToStart) {
    // Rounds up: 61 seconds give "in 2m", 1 second "in 1m". A start in the past is negative,
    // clamps to 0 and gives "now".
    const double minutes = std::ceil(std::max(0.0, secondsToStart) / 60);
    if (minutes > 0) return tr("in %1m").arg(qint64(minutes));
    return tr("now");
}

IslandPill Agenda::islandPill() {
    IslandPill pill;
    pill.kind = Activity::Kind::Event;
    pill.active = [] { return shared().upcoming().has_value(); };
    pill.face = [] {
        PillFace c;
        c.setSymbol(QStringLiteral("calendar"), Look::named(NamedColor::Red));
        if (const auto& event = shared().upcoming()) {
            c.trailing = PillFace::Trailing::Minutes;
            c.text = minutesText(now().msecsTo(event->start) / 1000.0);
            c.trailingColor = Look::named(NamedColor::Red);
        }
        return c;
    };
    pill.width = 168;
    pill.watch = watchShared<Agenda>(&Agenda::upcomingChanged);
    return pill;
}
