#pragma once

#include <QWidget>

class SystemStats;
class TextLine;
class QHBoxLayout;

// One line of processor and graphics temperatures and fan speeds, 11 px medium in the secondary
// colour, following the statistics model.
class TempLine : public QWidget {
    Q_OBJECT
public:
    explicit TempLine(SystemStats& s, QWidget* parent = nullptr);

    // The texts shown, in order.
    QStringList texts() const;
    // A fan speed as whole revolutions per minute, cut toward zero; "—" without a finite number.
    static QString rpmText(double rpm);

private:
    void rebuild();
    SystemStats& m_s;
    QHBoxLayout* m_layout;
    QList<TextLine*> m_lines;
};
