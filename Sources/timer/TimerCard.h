#pragma once

#include "ui/Card.h"

class Bar;
class Countdown;
class TextLine;

// The shared countdown on the home grid: the time left in large equal-width digits ("—" while
// nothing was started) over an orange bar of the share still left.
class TimerCard : public Card {
    Q_OBJECT
public:
    TimerCard(Countdown& t, std::function<void()> headerAction, QWidget* parent = nullptr);

    QString timeText() const;
    const Bar* bar() const { return m_bar; }
    // The time as the card shows it: the remaining seconds once started, paused or finished.
    static QString text(const Countdown& t);

private:
    void refresh();
    Countdown& m_t;
    TextLine* m_time;
    Bar* m_bar;
};
