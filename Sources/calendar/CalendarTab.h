#pragma once

#include "calendar/Agenda.h"

#include <QList>
#include <QWidget>

class IslandButton;
class Placeholder;
class QScrollArea;
class QVBoxLayout;
class TextLine;

// The coming week of events, grouped under the day each starts, with Join on every event that
// has a meeting link. Follows the agenda's own reloads and never reloads it.
class CalendarTab : public QWidget {
    Q_OBJECT
public:
    explicit CalendarTab(QWidget* parent = nullptr);
    explicit CalendarTab(Agenda& agenda, QWidget* parent = nullptr);

    struct Row {
        Agenda::Event event;
        TextLine* title = nullptr;
        TextLine* time = nullptr;
        IslandButton* join = nullptr; // none without a meeting link
    };
    // The day headers and event rows as drawn, in order.
    QList<TextLine*> headers() const { return m_headers; }
    QList<Row> rows() const { return m_rows; }
    // The access or empty state, when it shows.
    Placeholder* placeholder() const { return m_placeholder; }

    // "Today" for today, else the weekday, day and short month in the locale's order.
    static QString dayTitle(const QDate& day, const QDate& today);
    // "All day", else the start and end times joined by " – ".
    static QString timeText(const Agenda::Event& event);

private:
    void rebuild();

    Agenda& m_agenda;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
    QList<TextLine*> m_headers;
    QList<Row> m_rows;
    Placeholder* m_placeholder = nullptr;
};
