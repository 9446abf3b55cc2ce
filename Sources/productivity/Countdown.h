#pragma once

#include <QDateTime>
#include <QObject>
#include <optional>

struct IslandPill;

// The shared countdown (timer, focus sessions, stopwatch), advanced by the one-second tick.
class Countdown : public QObject {
    Q_OBJECT
public:
    enum class Mode { Timer, Focus, Rest };
    Q_ENUM(Mode)

    static Countdown& shared();
    // The pill's timer face and its peek, running or paused.
    static IslandPill islandPill();

    bool running() const { return m_running; }
    void setRunning(bool running);
    double remaining() const { return m_remaining; }
    void setRemaining(double seconds);
    double total() const { return m_total; }
    void setTotal(double seconds);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // Not running, with some but not all of the time left.
    bool paused() const { return !m_running && m_remaining > 0 && m_remaining < m_total; }

    // Starts a phase of that many seconds; the mode is left as it is.
    void begin(double seconds);
    // A focus session of "pomodoro.focus" minutes.
    void startPomodoro();
    // Brings the remaining time up to date and ends the phase at zero.
    void tick();
    // Pauses a running phase or resumes a paused one; nothing with no time left.
    void toggle();
    // Sixty more seconds for the current phase, running or not.
    void addMinute();
    // Ends the phase at once and leaves a plain timer of the same length, ready to start.
    void stop();
    // The header's timer button: pause or resume, else a plain countdown of the last whole minutes.
    void headerToggle();

    // When the running stopwatch started; none while it is stopped.
    std::optional<QDateTime> stopwatchStart() const { return m_stopwatchStart; }
    // Seconds measured by earlier runs of the stopwatch.
    double stopwatchAccumulated() const { return m_stopwatchAccumulated; }
    void toggleStopwatch();

signals:
    void runningChanged(bool running);
    void remainingChanged(double seconds);
    void totalChanged(double seconds);
    void modeChanged(Countdown::Mode mode);
    void stopwatchChanged();

private:
    void finish();

    bool m_running = false;
    double m_remaining = 300;
    double m_total = 300;
    Mode m_mode = Mode::Timer;
    QDateTime m_end;
    std::optional<QDateTime> m_stopwatchStart;
    double m_stopwatchAccumulated = 0;
};
