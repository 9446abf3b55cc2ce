#pragma once

#include "platform/files/CalendarStore.h"
#include "platform/files/Defaults.h"
#include "ui/StyledButton.h"

#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;
class SimpleRow;

// A switch that shows a state and reports clicks; what it stands for decides.
class CalendarSwitch : public StyledButton {
    Q_OBJECT
public:
    explicit CalendarSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The Calendar pane's list of event calendars, each with a switch that shows or hides its events.
// The choice is kept in "calendar.hidden" as calendar ids joined with ",". The calendars are loaded
// each time the list comes on screen, on a worker. With none, it says what to do as the permission
// row above it reads: allowed, add a calendar; not allowed, allow access first.
class CalendarList : public QWidget {
    Q_OBJECT
public:
    using Calendars = QList<CalendarStore::Calendar>;
    using Loader = std::function<void(QObject* context, std::function<void(const Calendars&)> done)>;
    // Whether calendar access is allowed; none while it is not known yet.
    using Access = std::function<std::optional<bool>()>;
    explicit CalendarList(Loader load, QWidget* parent = nullptr, Defaults& store = Defaults::shared(),
                          Access access = {});
    // Reads the access again (the composition root calls it when the permissions change).
    void accessChanged();

    const Calendars& calendars() const { return m_calendars; }
    QList<CalendarSwitch*> switches() const { return m_switches; }
    SimpleRow* emptyRow() const { return m_empty; }
    // The loads delivered so far.
    int loads() const { return m_loads; }

    // The ids "calendar.hidden" names; empty pieces are no ids.
    static QSet<QString> hiddenSet(const QString& text);
    // The stored text after switching the calendar on or off.
    static QString toggled(const QString& text, const QString& id, bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void syncSwitches();

    Loader m_load;
    Access m_access;
    Defaults& m_store;
    QVBoxLayout* m_layout;
    Calendars m_calendars;
    QList<QWidget*> m_lines;
    QList<CalendarSwitch*> m_switches;
    SimpleRow* m_empty = nullptr;
    int m_loads = 0;
};

// "Up Next": the next event's title and start time, drawn again whenever the events change.
class UpNextRow : public QWidget {
    Q_OBJECT
public:
    // `text` gives the value; `watch` calls its callback on every change of the events, while the
    // context object lives.
    using Watch = std::function<void(QObject* context, std::function<void()> changed)>;
    UpNextRow(std::function<QString()> text, Watch watch, QWidget* parent = nullptr);
    SimpleRow* row() const { return m_row; }

private:
    SimpleRow* m_row;
};
