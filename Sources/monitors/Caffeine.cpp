/*
 * Ties the user's wish to stay awake to an inhibition that the system may grant late or refuse. A
 * start either turns the model on and asks for the hold, or, when no inhibitor was known, parks
 * the request in m_waiting until granted or refused answers it. Both ways end in turnOn, and stop
 * undoes everything, including a parked request. The end of a timed run is noticed in tick, so
 * something must call it regularly.
 */
#include "monitors/Caffeine.h"

#include "core/NotchModel.h"
#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "platform/session/KeepAwake.h"

#include <QLocale>

namespace {
const QString kOnKey = QStringLiteral("caffeine.on");
}

Caffeine& Caffeine::shared() {
    static Caffeine* instance = new Caffeine(Defaults::shared());
    return *instance;
}

const QList<Caffeine::Duration>& Caffeine::durations() {
    static const QList<Duration> list{
        {15, "15 minutes"}, {30, "30 minutes"}, {60, "1 hour"}, {120, "2 hours"}, {240, "4 hours"}};
    return list;
}

Caffeine::Caffeine(Defaults& defaults, QObject* parent) : Caffeine(defaults, KeepAwake::shared(), parent) {}

Caffeine::Caffeine(Defaults& defaults, KeepAwake& keepAwake, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_keepAwake(keepAwake) {
    connect(&keepAwake, &KeepAwake::failed, this, &Caffeine::refused);
    connect(&keepAwake, &KeepAwake::heldChanged, this, &Caffeine::granted);
    // A fresh look lets the next start try again.
    connect(&keepAwake, &KeepAwake::probeDone, this, [this] {
        // Emitted even when the flag was already clear, because the probe may have changed what
        // KeepAwake itself offers.
        m_refused = false;
        emit availabilityChanged();
    });
}

// While active the answer is yes, whatever the last look found.
bool Caffeine::available() const { return m_active || (m_keepAwake.available() && !m_refused); }

void Caffeine::lookAgain() { m_keepAwake.probe(); }

QString Caffeine::statusText() const {
    if (!m_active) return available() ? QStringLiteral("Inactive") : QStringLiteral("Unavailable");
    if (!m_until) return QStringLiteral("Active");
    return QStringLiteral("Until ") + QLocale().toString(m_until->toLocalTime().time(), QLocale::ShortFormat);
}

void Caffeine::start(std::optional<QDateTime> until) { start(until, false); }

void Caffeine::start(std::optional<QDateTime> until, bool announce) {
    if (m_waiting) {
        // The hold is already asked for, so the newer end time replaces the parked one. An
        // announcement once promised is kept, even if the second start is silent.
        m_waiting = Waiting{until, announce || m_waiting->announce};
        return;
    }
    if (!m_active) {
        if (!m_keepAwake.available()) {
            // Nothing could hold the display at the last look; the request looks again, and only a
            // hold that is granted turns this on, so a desktop service that came since counts.
            m_waiting = Waiting{until, announce};
            m_keepAwake.hold();
            return;
        }
        // On first: a refusal that comes at once then turns it off again.
        turnOn(until, announce);
        m_keepAwake.hold();
        return;
    }
    // Already on: the hold stays and just the end time changes, so picking 1 hour during a
    // 30-minute run restarts the count from now.
    turnOn(until, announce);
}

void Caffeine::turnOn(std::optional<QDateTime> until, bool announce) {
    // activeChanged goes out before the new end time is stored; untilChanged follows if it
    // differs.
    setActive(true);
    setUntil(until);
    // A timed start leaves the stored wish as it was.
    if (!until && !m_defaults.boolValue(kOnKey)) m_defaults.set(kOnKey, true);
    if (!announce) return;
    const QColor yellow = NamedColors::color(NamedColor::Yellow);
    const QString text = m_until ? QStringLiteral("Caffeine until ") +
                                       QLocale().toString(m_until->toLocalTime().time(), QLocale::ShortFormat)
                                 : QStringLiteral("Caffeine On");
    NotchModel::shared().flash(HUD::message("cup.and.saucer.fill", text, yellow), 1.5);
}

void Caffeine::stop() {
    // A parked start has called hold too, so it needs the release as well. Clearing it next means
    // a grant that comes late finds nothing to turn on.
    if (m_active || m_waiting) m_keepAwake.release();
    m_waiting.reset();
    setActive(false);
    setUntil(std::nullopt);
    if (m_defaults.boolValue(kOnKey)) m_defaults.set(kOnKey, false);
}

void Caffeine::tick() {
    // An untimed run has no end and is passed over; a time equal to the end already stops.
    if (m_until && now() >= *m_until) stop();
}

void Caffeine::toggle() {
    // A parked start counts as on, so toggling again cancels it.
    if (!m_active && !m_waiting) {
        keepAwake(std::nullopt);
        return;
    }
    stop();
    NotchModel::shared().flash(HUD::message("cup.and.saucer", "Caffeine Off"), 1.5);
}

void Caffeine::keepAwake(std::optional<int> minutes) {
    std::optional<QDateTime> until;
    // Widened before multiplying, so a large number of minutes does not overflow int.
    if (minutes) until = now().addSecs(qint64(*minutes) * 60);
    start(until, true);
}

void Caffeine::granted(bool held) {
    if (held) setRefused(false);
    if (!held || !m_waiting) return;
    const Waiting w = *m_waiting;
    // Cleared before turnOn emits its signals; a slot that calls start would otherwise just update
    // the parked request.
    m_waiting.reset();
    turnOn(w.until, w.announce);
}

// The system refused the hold: ending as stop does keeps the island, the settings switch and the
// stored wish from claiming a keep-awake that is not there.
void Caffeine::refused() {
    // Set before stop, so slots on activeChanged already read "Unavailable" as the status.
    setRefused(true);
    if (m_waiting) {
        const bool announce = m_waiting->announce;
        m_waiting.reset();
        if (announce)
            NotchModel::shared().flash(HUD::message("exclamationmark.triangle.fill", "Keep-awake is unavailable",
                                                    NamedColors::color(NamedColor::Orange)),
                                       1.5);
        return;
    }
    if (m_active) stop();
}

void Caffeine::setActive(bool active) {
    if (m_active == active) return;
    // Stored before the signal, so slots read the new value; an unchanged value sends nothing. The
    // two setters below keep the same rule.
    m_active = active;
    emit activeChanged(active);
}

void Caffeine::setRefused(bool refused) {
    if (m_refused == refused) return;
    m_refused = refused;
    emit availabilityChanged();
}

void Caffeine::setUntil(std::optional<QDateTime> until) {
    if (m_until == until) return;
    m_until = until;
    emit untilChanged();
}
