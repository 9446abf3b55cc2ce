/*
 * Passes the current time to followers at once and then on each timeout of one shared timer, which
 * stops when the last follower's context is destroyed.
 */
#include "widgets/ClockTimeline.h"

#include "platform/base/Clock.h"

ClockTimeline& ClockTimeline::shared() {
    static ClockTimeline t;
    return t;
}

ClockTimeline::ClockTimeline() {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ClockTimeline::beat);
}

void ClockTimeline::follow(QObject* context, std::function<void(const QDateTime&)> fn) {
    fn(::now());
    connect(this, &ClockTimeline::ticked, context, fn);
    ++m_listeners;
    // Following twice with one context counts twice, and its destruction takes both off again.
    connect(context, &QObject::destroyed, this, [this] {
        if (--m_listeners == 0) m_timer.stop();
    });
    if (!m_timer.isActive()) m_timer.start();
}

void ClockTimeline::beat() { emit ticked(::now()); }
