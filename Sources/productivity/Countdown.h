#pragma once

#include <QObject>

// The shared countdown (timer, focus sessions, stopwatch).
class Countdown : public QObject {
    Q_OBJECT
public:
    static Countdown& shared();

    bool running() const { return m_running; }
    void setRunning(bool running);
    double remaining() const { return m_remaining; }
    double total() const { return m_total; }
    // Not running, with some but not all of the time left.
    bool paused() const { return !m_running && m_remaining > 0 && m_remaining < m_total; }

signals:
    void runningChanged(bool running);

private:
    bool m_running = false;
    double m_remaining = 0;
    double m_total = 0;
};
