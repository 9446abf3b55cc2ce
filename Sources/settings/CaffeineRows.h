#pragma once

#include "settings/SimpleRow.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <optional>

class IslandButton;
class QTimeEdit;

// What the keep-awake rows read and do; the composition root hands them the keep-awake model.
class KeepAwakeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    struct Duration {
        int minutes;
        QString title;
    };
    virtual bool active() const = 0;
    // False when nothing on this computer can hold the display awake; the starts are then off.
    virtual bool available() const = 0;
    // "Inactive", "Active", or "Until " and the end time.
    virtual QString statusText() const = 0;
    virtual void start(std::optional<QDateTime> until) = 0;
    virtual void stop() = 0;
    // The fixed durations, in the order the rows offer them.
    virtual QList<Duration> durations() const = 0;

signals:
    // The state, the end time or whether it is available changed.
    void changed();
};

// The keep-awake status line: "Inactive", "Active" or "Until " and the end time, kept current.
class CaffeineStatusRow : public SimpleRow {
    Q_OBJECT
public:
    explicit CaffeineStatusRow(KeepAwakeSource& caffeine, QWidget* parent = nullptr);

private:
    KeepAwakeSource& m_caffeine;
};

// The keep-awake starts: each fixed duration, until a time of day (today 18:00 to begin with; the
// same time tomorrow once it has passed), and until stopped ("Activate" or "Stop"). Where nothing can
// hold the display awake the starts are shown disabled; a running keep-awake can still be stopped.
class CaffeineDurationRows : public QWidget {
    Q_OBJECT
public:
    explicit CaffeineDurationRows(KeepAwakeSource& caffeine, QWidget* parent = nullptr);

    // Today's 18:00 in the local time zone (the next existing time on a day that skips it).
    static QDateTime sixToday(const QDateTime& now);
    // The end for "Until a Time": the chosen time, or one day later when it is not ahead of now.
    static QDateTime untilEnd(const QDateTime& chosen, const QDateTime& now);

    QDateTime until() const { return m_until; }
    void setUntil(const QDateTime& until);
    // The buttons, in row order: the durations, "Until a Time", "Until Stopped".
    QList<IslandButton*> buttons() const { return m_buttons; }
    QTimeEdit* timePicker() const { return m_time; }

private:
    void sync();

    KeepAwakeSource& m_caffeine;
    QDateTime m_until;
    QList<IslandButton*> m_buttons;
    IslandButton* m_stopped = nullptr;
    QTimeEdit* m_time = nullptr;
};
