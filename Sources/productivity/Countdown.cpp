#include "productivity/Countdown.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <algorithm>

Countdown& Countdown::shared() {
    static Countdown* instance = new Countdown;
    return *instance;
}

void Countdown::setRunning(bool running) {
    if (m_running == running) return;
    m_running = running;
    emit runningChanged(running);
}

void Countdown::setRemaining(double seconds) {
    if (m_remaining == seconds) return;
    m_remaining = seconds;
    emit remainingChanged(seconds);
}

void Countdown::setTotal(double seconds) {
    if (m_total == seconds) return;
    m_total = seconds;
    emit totalChanged(seconds);
}

void Countdown::setMode(Mode mode) {
    if (m_mode == mode) return;
    m_mode = mode;
    emit modeChanged(mode);
}

void Countdown::begin(double seconds) {
    setTotal(seconds);
    setRemaining(seconds);
    m_end = now().addMSecs(qint64(seconds * 1000));
    setRunning(true);
}

void Countdown::startPomodoro() {
    // TODO: count a "Focus sessions" use once the usage counters exist.
    setMode(Mode::Focus);
    begin(Defaults::shared().doubleValue("pomodoro.focus") * 60);
}

void Countdown::tick() {
    if (!m_running) return;
    setRemaining(std::max(0.0, now().msecsTo(m_end) / 1000.0));
    if (m_remaining <= 0) finish();
}

// The end sound, the island message and the next phase arrive with the timer feature; until then
// a phase simply stops at zero.
void Countdown::finish() { setRunning(false); }
