#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariant>
#include <optional>

class Defaults;
struct IslandPill;

// The shared countdown (timer, focus sessions, stopwatch), advanced by the one-second tick. A
// running phase ends by the monotonic clock, so a step of the wall clock neither ends nor stretches
// it; the focus log keeps wall-clock instants.
class Countdown : public QObject {
    Q_OBJECT
public:
    enum class Mode { Timer, Focus, Rest };
    Q_ENUM(Mode)

    static Countdown& shared();
    // Reads the focus log from the store once; settings are read from it as they are needed.
    explicit Countdown(Defaults& defaults, QObject* parent = nullptr);
    Countdown();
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
    // The share of the phase still left: 1 at its start, 0 at its end (0 for a phase of no length).
    double progress() const { return m_total > 0 ? m_remaining / m_total : 0; }

    // A plain timer of whole minutes, running at once; whatever ran before is replaced.
    void start(int minutes);
    // Starts a phase of that many seconds; the mode is left as it is. Other components start the
    // countdown through start or startPomodoro.
    void begin(double seconds);
    // A focus session of "pomodoro.focus" minutes.
    void startPomodoro();
    // Brings the remaining time up to date and ends the phase at zero.
    void tick();
    // Pauses a running phase or resumes a paused or ready one; nothing with no time left.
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
    // The stopwatch's whole reading in seconds.
    double stopwatch() const;
    void toggleStopwatch();
    // Stopped at zero.
    void resetStopwatch();

    // Completion instants of focus phases, seconds since 1970, oldest first ("pomodoro.log").
    QList<double> log() const { return m_log; }
    // Focus phases completed on today's calendar day.
    int sessionsToday() const;
    // Days in a row with a completed focus phase, back from today, or from yesterday while today
    // has none yet.
    int streak() const;
    // Focus minutes of the last seven calendar days, oldest first and today last.
    QList<int> week() const;
    // Focus phases completed since the model was made; every fourth is followed by a long break.
    int focusInCycle() const { return m_focusInCycle; }

    // The stored log's value as numbers; anything that is not a list of numbers is an empty log.
    // A one-element list comes back from the settings file as a single text.
    static QList<double> parseLog(const QVariant& stored);

signals:
    void runningChanged(bool running);
    void remainingChanged(double seconds);
    void totalChanged(double seconds);
    void modeChanged(Countdown::Mode mode);
    void stopwatchChanged();
    void logChanged();

private:
    void finish();
    void playEndSound();
    double minutesSetting(const char* key) const;
    // Seconds from now to the running phase's end by the monotonic clock, at least 0.
    double secondsToEnd() const;
    void setEndIn(double seconds);
    int onDay(const QDate& day) const;

    Defaults& m_defaults;
    bool m_running = false;
    double m_remaining = 300;
    double m_total = 300;
    Mode m_mode = Mode::Timer;
    qint64 m_endMonotonic = 0;
    std::optional<QDateTime> m_stopwatchStart;
    qint64 m_stopwatchStartMonotonic = 0;
    double m_stopwatchAccumulated = 0;
    QList<double> m_log;
    int m_focusInCycle = 0;
};
