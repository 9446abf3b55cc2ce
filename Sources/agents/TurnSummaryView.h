#pragma once

#include "agents/AgentTurns.h"

#include <QFont>
#include <QRectF>
#include <QWidget>

class NotchModel;
class SymbolButton;

// One summary island: a badge (the summary's image with a flame in its tint, else the agent mark
// on a faint tint circle), the header, the large value with its label, the detail line and a close
// button. A click anywhere else runs the summary's action and closes it; while the pointer rests on
// it, it stays; leaving dismisses it a second later.
class TurnSummaryView : public QWidget {
    Q_OBJECT
public:
    TurnSummaryView(const AgentTurns::Summary& summary, QWidget* parent = nullptr);
    TurnSummaryView(const AgentTurns::Summary& summary, AgentTurns& turns, NotchModel& island,
                    QWidget* parent = nullptr);
    const AgentTurns::Summary& summary() const { return m_summary; }
    // The coding agent's accent.
    static QColor orange() { return QColor::fromRgbF(0.91, 0.60, 0.24); }

    // The value and label line in a given width: the value takes the room first, shrinking to at
    // most 60 % of its size only when even the whole width is too narrow; the label gets the rest.
    struct ValueLine {
        double valueSize = 26; // pixels
        QString value;         // elided only past the 60 % floor
        QString label;         // elided, possibly to nothing
        double valueWidth = 0;
        double labelWidth = 0;
    };
    static ValueLine valueLine(const QString& value, const QString& label, double width);
    ValueLine valueLine() const;

    SymbolButton* closeButton() const { return m_close; }
    // Where the badge and the text column sit.
    QRectF badgeRect() const;
    QRectF columnRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();
    double top() const;

    AgentTurns::Summary m_summary;
    AgentTurns& m_turns;
    NotchModel& m_island;
    SymbolButton* m_close = nullptr;
    bool m_pressed = false;
};
