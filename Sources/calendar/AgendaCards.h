#pragma once

#include "calendar/Agenda.h"
#include "ui/Card.h"

#include <QList>

class IslandButton;
class QVBoxLayout;
class SymbolButton;
class TextBlock;
class TextLine;

// The home grid's "Up Next" card: the next timed event's title, its start and a "Join" button
// when the event carries a meeting link; otherwise why nothing shows.
class UpNextCard : public Card {
    Q_OBJECT
public:
    UpNextCard(Agenda& agenda, std::function<void()> open, QWidget* parent = nullptr);

    // Title, start, or the empty line; none when hidden.
    TextBlock* title() const { return m_title; }
    TextLine* start() const { return m_start; }
    TextLine* empty() const { return m_empty; }
    IslandButton* join() const { return m_join; }

    // The start as the card shows it: the locale's short date and short time, or "All day".
    static QString startText(const Agenda::Event& event);

private:
    void rebuild();
    Agenda& m_agenda;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    TextBlock* m_title = nullptr;
    TextLine* m_start = nullptr;
    TextLine* m_empty = nullptr;
    IslandButton* m_join = nullptr;
};

// The home grid's "Today" card: the first four of today's events with their calendar's colour and
// start time, or "Nothing today".
class AgendaCard : public Card {
    Q_OBJECT
public:
    AgendaCard(Agenda& agenda, std::function<void()> open, QWidget* parent = nullptr);

    struct Row {
        QString id;
        QColor color;
        TextLine* time;
        TextLine* title;
    };
    const QList<Row>& rows() const { return m_shown; }
    TextLine* empty() const { return m_empty; }

    // The events that start on the current day, in list order.
    static QList<Agenda::Event> today(const QList<Agenda::Event>& events, const QDateTime& now);
    static constexpr int kRows = 4;

private:
    void rebuild();
    Agenda& m_agenda;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    QList<Row> m_shown;
    TextLine* m_empty = nullptr;
};

// The home grid's "Reminders" card: the first four open reminders, each with a circle that ticks it
// off, or "All done" / where to allow access.
class RemindersCard : public Card {
    Q_OBJECT
public:
    RemindersCard(Agenda& agenda, std::function<void()> open, QWidget* parent = nullptr);

    struct Row {
        QString id;
        SymbolButton* circle;
        TextLine* title;
    };
    const QList<Row>& rows() const { return m_shown; }
    TextLine* empty() const { return m_empty; }

    static constexpr int kRows = 4;

private:
    void rebuild();
    Agenda& m_agenda;
    QWidget* m_body;
    QVBoxLayout* m_rows;
    QList<Row> m_shown;
    TextLine* m_empty = nullptr;
};
