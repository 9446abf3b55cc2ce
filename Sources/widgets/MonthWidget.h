#pragma once

#include "widgets/AgendaFeed.h"

#include <QSet>
#include <QWidget>

class EventRow;
class QLabel;
class QLocale;
class QVBoxLayout;
class WidgetHeading;

// The days of the current month under the locale's weekday order: today on a red disc, a dot under
// the days with events.
class MonthGrid : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        int day = 0; // 0 for a blank before the first
        bool today = false;
        bool dot = false;
        bool operator==(const Cell&) const = default;
    };
    static constexpr double kColumnGap = 2;
    static constexpr double kRowGap = 6;
    static constexpr double kDisc = 22;
    static constexpr double kDot = 3;
    static constexpr double kDotGap = 1;
    static constexpr double kBlankHeight = 22;

    explicit MonthGrid(QWidget* parent = nullptr);
    void setMonth(const QStringList& labels, const QList<Cell>& cells);

    QStringList labels() const { return m_labels; }
    QList<Cell> cells() const { return m_cells; }
    // Where the cell at an index of `cells` lies.
    QRectF cellRect(int index) const;
    // The disc of a day cell and its dot.
    QRectF discRect(int index) const;
    QRectF dotRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double headerHeight() const;
    double rowTop(int row) const;
    double columnWidth() const;

    QStringList m_labels;
    QList<Cell> m_cells;
};

// The month of today with the next three events of the loaded week under a divider.
class MonthWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 3;

    explicit MonthWidget(AgendaFeed feed, QWidget* parent = nullptr);
    // Reads the model again, as of now.
    void render();

    // Blank cells before the first day: how far its weekday lies after the first weekday.
    static int leadingBlanks(const QDate& firstOfMonth, Qt::DayOfWeek firstWeekday);
    // The locale's narrow day names from its first weekday on.
    static QStringList weekdayLabels(const QLocale& locale);
    // The days of now's month (and year) on which an event starts.
    static QSet<int> eventDays(const QList<AgendaFeed::Event>& events, const QDateTime& now);
    // The grid's cells after the header row: the blanks, then each day.
    static QList<MonthGrid::Cell> cells(const QDate& today, Qt::DayOfWeek firstWeekday, const QSet<int>& eventDays);
    // The first three events that have not ended, in the model's order.
    static QList<AgendaFeed::Event> upcoming(const QList<AgendaFeed::Event>& events, const QDateTime& now);
    // The start as an abbreviated weekday and the time, with the day period where the locale has one
    // ("Fri 3:30 PM"); all-day events too.
    static QString timeLine(const AgendaFeed::Event& event, const QLocale& locale);

    QString headingText() const;
    MonthGrid* grid() const { return m_grid; }
    // Empty while events are listed.
    QString messageText() const;
    QList<EventRow*> rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AgendaFeed m_feed;
    WidgetHeading* m_heading;
    MonthGrid* m_grid;
    QLabel* m_message;
    QVBoxLayout* m_list;
    QList<EventRow*> m_rows;
};
