#pragma once

#include "widgets/AgendaFeed.h"

#include <QWidget>

class EventRow;
class QLabel;
class QVBoxLayout;
class WidgetHeading;

// Today as a tear-off calendar page: the weekday over the day number, and the next two of today's
// events that have not ended.
class CalendarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 2;

    explicit CalendarWidget(AgendaFeed feed, QWidget* parent = nullptr);
    // Reads the model again, as of now.
    void render();

    // The events that start on now's day and end after now, in the model's order; one that began on
    // an earlier day is left out even while it runs.
    static QList<AgendaFeed::Event> remainingToday(const QList<AgendaFeed::Event>& events, const QDateTime& now);
    // "All-day", else the start's time in the locale's short form.
    static QString timeLine(const AgendaFeed::Event& event);

    QString headingText() const;
    QString dayText() const;
    // Empty while no message shows.
    QString messageText() const;
    QList<EventRow*> rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AgendaFeed m_feed;
    WidgetHeading* m_heading;
    QLabel* m_day;
    QLabel* m_message;
    QVBoxLayout* m_list;
    QList<EventRow*> m_rows;
};
