#pragma once

#include <QtGlobal>

// Numbers the runs of a background load. A run publishes only when it is newer than every run
// published before it, so an older, slower run never overwrites a newer result. Main thread only.
class LoadGeneration {
public:
    // A new run's number.
    quint64 begin() { return ++m_started; }
    // True when the run may publish; it then becomes the newest published run.
    bool publish(quint64 run) {
        if (run <= m_published) return false;
        m_published = run;
        return true;
    }
    quint64 latest() const { return m_started; }

private:
    quint64 m_started = 0;
    quint64 m_published = 0;
};
