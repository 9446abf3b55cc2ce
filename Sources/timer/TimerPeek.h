#pragma once

#include "ui/SymbolButton.h"

#include <QList>
#include <QWidget>

#include <functional>

class NotchModel;

// The hover peek over the timer pill: the pill row on top, and pause or resume, add a minute and
// stop below it.
class TimerPeek : public QWidget {
    Q_OBJECT
public:
    // `pillRow` makes the closed pill's row for this peek.
    TimerPeek(NotchModel& model, const std::function<QWidget*(QWidget* parent)>& pillRow, QWidget* parent = nullptr);
    QList<SymbolButton*> buttons() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layout();
    void refresh();

    NotchModel& m_model;
    QWidget* m_pill = nullptr;
    QList<SymbolButton*> m_buttons;
};
