#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <vector>

// A delayed piece of work that can be cancelled before it runs.
class DelayedWork {
public:
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    bool done() const { return m_done; }

private:
    friend class SystemClock;
    friend class ManualClock;
    bool m_cancelled = false;
    bool m_done = false;
};
using DelayedWorkHandle = std::shared_ptr<DelayedWork>;

// The one clock of the program: wall time and delayed work on the main thread. Tests install a
// ManualClock so time-dependent rules run without sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The same moment as milliseconds since the epoch: cheap enough for every pointer event, where
    // a local date and time would cost a time-zone lookup.
    virtual qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
    // Nanoseconds from an arbitrary start that only ever grow at the rate of real time: a step of
    // the wall clock (a manual change, a network correction) does not move them. For lengths of
    // time, never for dates.
    virtual qint64 monotonicNsecs() const = 0;
    // Runs fn on the main thread after the delay unless cancelled or the context object is gone.
    virtual DelayedWorkHandle after(double seconds, QObject* context, std::function<void()> fn) = 0;

    static Clock& current();
    // Installs a clock (not owned); nullptr puts the system clock back.
    static void install(Clock* clock);
};

// Shorthand for Clock::current().now().
QDateTime now();

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    qint64 msecsSinceEpoch() const override;
    qint64 monotonicNsecs() const override;
    DelayedWorkHandle after(double seconds, QObject* context, std::function<void()> fn) override;
};

// Virtual time: `advance` moves the clock and runs the work that came due, in order of due time.
// `setNow` steps the wall clock alone, as a manual change would; the monotonic reading moves only
// with `advance`.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC));
    QDateTime now() const override { return m_now; }
    qint64 monotonicNsecs() const override { return m_monotonic; }
    DelayedWorkHandle after(double seconds, QObject* context, std::function<void()> fn) override;
    void advance(double seconds);
    void setNow(const QDateTime& t) { m_now = t; }
    int pending() const;

private:
    struct Item {
        QDateTime due;
        quint64 order;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> fn;
        DelayedWorkHandle handle;
    };
    QDateTime m_now;
    qint64 m_monotonic = 0; // nanoseconds
    quint64 m_counter = 0;
    std::vector<Item> m_items;
};

// Installs a ManualClock for the lifetime of the guard.
class ScopedManualClock {
public:
    explicit ScopedManualClock(QDateTime start = QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC)) : clock(start) {
        Clock::install(&clock);
    }
    ~ScopedManualClock() { Clock::install(nullptr); }
    ManualClock clock;
};
