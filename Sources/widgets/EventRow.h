#pragma once

#include "widgets/AgendaFeed.h"

#include <QWidget>

#include <functional>

class TextLine;

// One event as the calendar views list it: a bar in its calendar's colour, the title over a
// second line whose text the caller's rule makes.
class EventRow : public QWidget {
    Q_OBJECT
public:
    using TimeRule = std::function<QString(const AgendaFeed::Event&)>;
    static constexpr double kBarWidth = 4;
    static constexpr double kBarRadius = 2;

    EventRow(const AgendaFeed::Event& event, int spacing, int barHeight, const TimeRule& rule,
             QWidget* parent = nullptr);

    QString id() const { return m_id; }
    QString titleText() const;
    QString timeText() const;
    QColor barColor() const { return m_color; }
    // Where the bar is drawn.
    QRectF barRect() const;

    // The bar's colour: the calendar's own, grey when it gives none.
    static QColor barColor(const AgendaFeed::Event& event);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_id;
    QColor m_color;
    int m_barHeight;
    TextLine* m_title;
    TextLine* m_time;
};
