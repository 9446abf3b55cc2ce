#pragma once

namespace zorbel {

// When the stream process has to wake: a query 150 ms after the first signal of a burst, and a
// parent check every 5 s. Nothing else, so an idle stream sleeps in 5 s steps. Times are seconds
// on a monotonic clock.
class StreamSchedule {
public:
    static constexpr double kCoalesce = 0.150;
    static constexpr double kParentCheck = 5.0;

    explicit StreamSchedule(double now) : m_nextParentCheck(now + kParentCheck) {}

    // A change signal; only the first of a burst sets the query time.
    void signal(double now);
    bool queryPending() const { return m_queryAt >= 0; }
    // True once when the coalesced query is due.
    bool takeQuery(double now);
    // True when the parent check is due; the next one is then 5 s later.
    bool takeParentCheck(double now);
    // How long to wait for bus traffic before something is due, in whole milliseconds (rounded up).
    int timeoutMs(double now) const;

private:
    double m_queryAt = -1;
    double m_nextParentCheck;
};

} // namespace zorbel
