/*
 * Keeps a countdown as an end time and derives the remaining seconds from it on each tick, beside
 * an independent stopwatch. Changes to running, remaining, total and mode go through one
 * publishing helper, whose signals also drive the island pill. While running, m_end is the truth
 * and m_remaining a copy as of the last tick; while stopped, m_remaining is the truth and m_end is
 * stale until the next start.
 */
#include "productivity/Countdown.h"

#include "core/ClockText.h"
#include "core/IslandActivities.h"
#include "core/Usage.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "productivity/TimerPeek.h"
#include "ui/Look.h"

#include <algorithm>
#include <cmath>

Countdown& Countdown::shared() {
    static Countdown* instance = new Countdown;
    return *instance;
}

namespace {
// Stores a published value and notifies only on a real change.
template <typename T> void publish(Countdown* countdown, T& field, T value, void (Countdown::*changed)(T)) {
    // The field is written before the signal goes out, so a slot that reads the getters already
    // sees the new value.
    if (field == value) return;
    field = value;
    emit(countdown->*changed)(value);
}
} // namespace

void Countdown::setRunning(bool running) { publish(this, m_running, running, &Countdown::runningChanged); }

void Countdown::setRemaining(double seconds) { publish(this, m_remaining, seconds, &Countdown::remainingChanged); }

void Countdown::setTotal(double seconds) { publish(this, m_total, seconds, &Countdown::totalChanged); }

void Countdown::setMode(Mode mode) { publish(this, m_mode, mode, &Countdown::modeChanged); }

void Countdown::begin(double seconds) {
    setTotal(seconds);
    setRemaining(seconds);
    // The end is set before running turns true, so a slot on runningChanged can call tick()
    // without meeting an old end.
    m_end = now().addMSecs(qint64(seconds * 1000));
    setRunning(true);
}

void Countdown::startPomodoro() {
    Usage::bump("Focus sessions");
    // begin() leaves the mode alone, so it is chosen first. A setting of 25 minutes starts 1500
    // seconds.
    setMode(Mode::Focus);
    begin(Defaults::shared().doubleValue("pomodoro.focus") * 60);
}

void Countdown::tick() {
    if (!m_running) return;
    // Measured against the end, not counted down, so a late or skipped tick adds no drift. The
    // clamp keeps an overdue phase at exactly 0.
    setRemaining(std::max(0.0, now().msecsTo(m_end) / 1000.0));
    if (m_remaining <= 0) finish();
}

void Countdown::toggle() {
    if (m_running) {
        setRemaining(std::max(0.0, now().msecsTo(m_end) / 1000.0));
        setRunning(false);
    } else if (m_remaining > 0) {
        // Resuming builds a new end from the stored rest: paused with 90 seconds left, the phase
        // ends 90 seconds after resuming, however long the pause was.
        m_end = now().addMSecs(qint64(m_remaining * 1000));
        setRunning(true);
    }
}

void Countdown::addMinute() {
    // The total grows along, so paused() keeps its answer: an idle 300 of 300 becomes 360 of 360,
    // still not paused.
    setTotal(m_total + 60);
    // A running phase moves its end; the next tick brings the remaining time along.
    if (m_running)
        m_end = m_end.addSecs(60);
    else
        setRemaining(m_remaining + 60);
}

void Countdown::stop() {
    setRunning(false);
    setRemaining(m_total);
    setMode(Mode::Timer);
}

void Countdown::headerToggle() {
    if (m_running || paused()) {
        toggle();
        return;
    }
    setMode(Mode::Timer);
    // Whole minutes, at least one: a total of 330 seconds starts 300, and 45 starts 60.
    begin(std::max(1.0, std::floor(m_total / 60)) * 60);
}

void Countdown::toggleStopwatch() {
    if (m_stopwatchStart) {
        // The clamp keeps a clock set backwards from taking away time already measured.
        m_stopwatchAccumulated += std::max(0.0, m_stopwatchStart->msecsTo(now()) / 1000.0);
        m_stopwatchStart.reset();
    } else {
        m_stopwatchStart = now();
    }
    emit stopwatchChanged();
}

// The end sound, the island message, the repeat and the pomodoro's next phase arrive with the timer
// feature; until then a phase stops at zero and a plain timer is ready to run again at its length.
void Countdown::finish() {
    setRunning(false);
    // A focus or rest phase stays at zero, where toggle() does nothing and headerToggle() starts a
    // plain timer.
    if (m_mode == Mode::Timer) setRemaining(m_total);
}

IslandPill Countdown::islandPill() {
    IslandPill pill;
    pill.kind = Activity::Kind::Timer;
    pill.active = [] { return shared().running() || shared().paused(); };
    pill.face = [] {
        const Countdown& t = shared();
        const QString mascot = Defaults::shared().stringOr(QStringLiteral("timer.mascot"), QStringLiteral("🦖"));
        PillFace c;
        // The mascot stands only for focus and rest phases; a plain timer, or the choice "None",
        // gets the orange symbol.
        if (t.mode() != Mode::Timer && mascot != QLatin1String("None")) {
            c.leading = PillFace::Leading::Mascot;
            c.mascot = mascot;
        } else {
            c.setSymbol(QStringLiteral("timer"), Look::named(NamedColor::Orange));
        }
        c.trailing = PillFace::Trailing::Clock;
        c.text = clockText(t.remaining());
        c.trailingColor = Look::named(t.mode() == Mode::Rest ? NamedColor::Green : NamedColor::Orange);
        c.trailingOpacity = t.paused() ? 0.5 : 1;
        return c;
    };
    pill.faceWatch = watchKeys({"timer.mascot"});
    pill.width = 116;
    pill.peek = IslandPill::Peek{QStringLiteral("peek.timer"), [](double notchWidth) { return notchWidth + 150; }, 44,
                                 [](const IslandPill::PeekHost& host, QWidget* parent) {
                                     return new TimerPeek(host.model, host.pillRow, parent);
                                 }};
    pill.tab = Tab::Timer;
    // Narrower than active: a paused countdown keeps its pill but does not count here.
    pill.opens = [] { return shared().running(); };
    pill.openOrder = 1;
    pill.watch = watchShared<Countdown>(&Countdown::runningChanged, &Countdown::remainingChanged,
                                        &Countdown::totalChanged, &Countdown::modeChanged);
    return pill;
}
