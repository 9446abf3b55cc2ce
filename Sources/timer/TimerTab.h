#pragma once

#include <QList>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class Countdown;
class IslandButton;
class TextLine;

// The panel tab of the countdown, focus sessions and the stopwatch: the ring with the time left,
// the preset lengths, the main controls, the stopwatch row and the week's focus bars. Every control
// calls the shared countdown; the tab keeps no timer state of its own.
class TimerTab : public QWidget {
    Q_OBJECT
public:
    explicit TimerTab(QWidget* parent = nullptr);
    explicit TimerTab(Countdown& countdown, QWidget* parent = nullptr);

    // Preset lengths in minutes, in their order.
    static const QList<int>& presets();
    // "m:ss.t" (or "h:mm:ss.t") of a stopwatch reading: whole seconds rounded down, then tenths.
    static QString stopwatchText(double seconds);
    // The main button's rule: toggle the countdown (pause, resume, start the waiting phase) rather
    // than start a fresh plain timer.
    static bool mainButtonToggles(bool running, double remaining, double total, bool plainTimer);

    // Pieces, for tests.
    QWidget* ring() const { return m_ring; }
    TextLine* mascot() const { return m_mascot; }
    TextLine* time() const { return m_time; }
    TextLine* phase() const { return m_phase; }
    QWidget* presetRow() const { return m_presetRow; }
    QList<IslandButton*> presetButtons() const { return m_presets; }
    IslandButton* mainButton() const { return m_main; }
    IslandButton* addMinuteButton() const { return m_addMinute; }
    IslandButton* resetButton() const { return m_reset; }
    IslandButton* pomodoroButton() const { return m_pomodoro; }
    TextLine* stopwatchTime() const { return m_stopwatchTime; }
    IslandButton* stopwatchButton() const { return m_stopwatchToggle; }
    IslandButton* stopwatchReset() const { return m_stopwatchReset; }
    // The seven bars, oldest first.
    QList<QWidget*> bars() const { return m_bars; }
    TextLine* weekText() const { return m_weekText; }
    // Where the ring's arc is heading, and where it is drawn now.
    double ringTarget() const { return m_target; }
    double ringShown() const { return m_shown; }
    // Whether the stopwatch row redraws on its own (visible, stopwatch running).
    bool stopwatchRedrawing() const { return m_stopwatchTimer.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void pressMain();
    void refresh();
    void refreshProgress();
    void refreshStopwatch();
    void refreshWeek();
    void refreshOptions();
    void followStopwatch();

    Countdown& m_t;
    QWidget* m_ring = nullptr;
    TextLine* m_mascot = nullptr;
    TextLine* m_time = nullptr;
    TextLine* m_phase = nullptr;
    QWidget* m_presetRow = nullptr;
    QList<IslandButton*> m_presets;
    IslandButton* m_main = nullptr;
    IslandButton* m_addMinute = nullptr;
    IslandButton* m_reset = nullptr;
    IslandButton* m_pomodoro = nullptr;
    TextLine* m_stopwatchTime = nullptr;
    IslandButton* m_stopwatchToggle = nullptr;
    IslandButton* m_stopwatchReset = nullptr;
    QList<QWidget*> m_bars;
    TextLine* m_weekText = nullptr;
    double m_target = 1;
    double m_shown = 1;
    QVariantAnimation m_arc;
    QTimer m_stopwatchTimer;
};
