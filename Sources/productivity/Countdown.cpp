#include "productivity/Countdown.h"

Countdown& Countdown::shared() {
    static Countdown* instance = new Countdown;
    return *instance;
}

void Countdown::setRunning(bool running) {
    if (m_running == running) return;
    m_running = running;
    emit runningChanged(running);
}
