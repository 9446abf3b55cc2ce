#pragma once

#include <QColor>
#include <QWidget>

// A row of capsules, one per step: the current one long, it, the steps before it and those after
// it each in their own colour.
class StepDots : public QWidget {
    Q_OBJECT
public:
    struct Style {
        double dot = 6;      // height, and the width of the steps not current
        double current = 14; // the current step's width
        double gap = 4;
        QColor now;
        QColor before;
        QColor after;
    };

    StepDots(int step, int count, const Style& style, QWidget* parent = nullptr);
    int step() const { return m_step; }
    int count() const { return m_count; }
    // The colour of step i.
    QColor colorOf(int i) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_step;
    int m_count;
    Style m_style;
};
