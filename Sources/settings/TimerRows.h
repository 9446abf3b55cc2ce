#pragma once

#include "ui/StyledButton.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class IslandButton;
class IslandSlider;
class SimpleRow;

// The live rows of the Timer pane. They know neither the countdown nor the focus-sound player:
// the composition root hands them what to call and tells them what changed.

// "Status": the time left of a running countdown, else "No timer running" (also while paused).
class TimerStatusRow : public QWidget {
    Q_OBJECT
public:
    explicit TimerStatusRow(QWidget* parent = nullptr);
    void setStatus(bool running, double remaining);
    static QString text(bool running, double remaining);
    SimpleRow* row() const { return m_row; }

private:
    SimpleRow* m_row;
};

// "Start a Timer" with one button per length; each starts a plain timer of that many minutes,
// replacing whatever ran.
class TimerQuickStartRow : public QWidget {
    Q_OBJECT
public:
    explicit TimerQuickStartRow(std::function<void(int minutes)> start, QWidget* parent = nullptr);
    static const QList<int>& minutes();
    QList<IslandButton*> buttons() const { return m_buttons; }

private:
    QList<IslandButton*> m_buttons;
};

// "Today", "Current Streak" and "Recorded Total" of the focus log.
class PomodoroStatsRows : public QWidget {
    Q_OBJECT
public:
    explicit PomodoroStatsRows(QWidget* parent = nullptr);
    void setCounts(int today, int streak, int recorded);
    SimpleRow* today() const { return m_today; }
    SimpleRow* streak() const { return m_streak; }
    SimpleRow* recorded() const { return m_recorded; }

private:
    SimpleRow* m_today;
    SimpleRow* m_streak;
    SimpleRow* m_recorded;
};

// A pop-up of fixed choices over a value that lives elsewhere: shows the current choice's text and
// offers every choice in a menu.
class ChoicePicker : public StyledButton {
    Q_OBJECT
public:
    ChoicePicker(const QStringList& texts, QWidget* parent = nullptr);
    QStringList texts() const { return m_texts; }
    int current() const { return m_current; }
    QString currentText() const { return m_texts.value(m_current); }
    // Shows a choice from the model; says nothing through `chosen`.
    void setCurrent(int index);
    // Picks a choice as the menu does.
    void choose(int index);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_texts;
    int m_current = 0;
};

// The focus sound: which one, play or stop, its volume and a time limit. The player's values live
// in the player; the row shows them on sync().
class FocusSoundsRow : public QWidget {
    Q_OBJECT
public:
    struct Player {
        std::function<QString()> kind;
        std::function<void(const QString&)> setKind;
        std::function<double()> volume;
        std::function<void(double)> setVolume;
        std::function<int()> limit;
        std::function<void(int)> setLimit;
        std::function<bool()> playing;
        std::function<void()> start;
        std::function<void()> stop;
    };

    explicit FocusSoundsRow(Player player, QWidget* parent = nullptr);
    // Reads the player again.
    void sync();

    static const QStringList& kinds();
    // The limits offered, in minutes (0: none), and their texts.
    static const QList<int>& limits();
    static const QStringList& limitTexts();

    ChoicePicker* kindPicker() const { return m_kind; }
    IslandButton* playButton() const { return m_play; }
    IslandSlider* volumeSlider() const { return m_volume; }
    ChoicePicker* limitPicker() const { return m_limit; }

private:
    Player m_player;
    ChoicePicker* m_kind;
    IslandButton* m_play;
    IslandSlider* m_volume;
    ChoicePicker* m_limit;
};
