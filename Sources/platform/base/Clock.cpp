/*
 * Supplies the program's time from an installed clock or, without one, the system's. SystemClock
 * hands delayed work to Qt timers, while ManualClock keeps it in a list that only advance() runs.
 * Both share a DelayedWork handle with the caller, read just before the work would run.
 */
#include "platform/base/Clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
SystemClock g_system;
Clock* g_current = nullptr;
} // namespace

Clock& Clock::current() { return g_current ? *g_current : g_system; }

void Clock::install(Clock* clock) { g_current = clock; }

QDateTime now() { return Clock::current().now(); }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::msecsSinceEpoch() const { return QDateTime::currentMSecsSinceEpoch(); }

qint64 SystemClock::monotonicNsecs() const {
    // The steady clock since the first reading.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.nsecsElapsed();
}

DelayedWorkHandle SystemClock::after(double seconds, QObject* context, std::function<void()> fn) {
    auto handle = std::make_shared<DelayedWork>();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Capped before the cast, since a double beyond the int range has no defined conversion. A
    // fraction of a millisecond is dropped: 0.0015 s becomes 1 ms.
    const auto ms = static_cast<int>(std::min(seconds * 1000.0, double(std::numeric_limits<int>::max())));
    auto run = [handle, fn = std::move(fn)] {
        if (handle->cancelled()) return;
        handle->m_done = true;
        fn();
    };
    if (context)
        QTimer::singleShot(ms, context, run);
    else
        QTimer::singleShot(ms, run);
    return handle;
}

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start)) {}

DelayedWorkHandle ManualClock::after(double seconds, QObject* context, std::function<void()> fn) {
    auto handle = std::make_shared<DelayedWork>();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // hadContext is kept beside the QPointer because a null pointer alone cannot tell work given
    // no context from work whose context was destroyed.
    m_items.push_back({m_now.addMSecs(qint64(std::llround(seconds * 1000.0))), m_counter++, context, context != nullptr,
                       std::move(fn), handle});
    return handle;
}

void ManualClock::advance(double seconds) {
    const QDateTime end = m_now.addMSecs(qint64(std::llround(seconds * 1000.0)));
    for (;;) {
        // The earliest due item; work scheduled while running joins the queue.
        auto it = std::min_element(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
            // Equal due times run in the order they were scheduled.
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (it == m_items.end() || it->due > end) break;
        // Taken out of the list before it runs: fn may call after(), and that push_back can
        // invalidate the iterator.
        Item item = std::move(*it);
        m_items.erase(it);
        // Time moves to the due moment before fn runs. With work due at 2 s, advance(5) runs it at
        // 2 s; if it schedules more after 1 s, that runs at 3 s in the same call. Work already
        // overdue, as after setNow, leaves the time where it is.
        if (item.due > m_now) {
            m_monotonic += m_now.msecsTo(item.due) * 1000000;
            m_now = item.due;
        }
        if (item.handle->cancelled()) continue;
        if (item.hadContext && !item.context) continue;
        item.handle->m_done = true;
        item.fn();
    }
    m_monotonic += m_now.msecsTo(end) * 1000000;
    m_now = end;
}

int ManualClock::pending() const {
    return int(std::count_if(m_items.begin(), m_items.end(),
                             [](const Item& i) { return !i.handle->cancelled() && (!i.hadContext || i.context); }));
}
