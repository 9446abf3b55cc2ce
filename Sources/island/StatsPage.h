#pragma once

#include "monitors/SystemStats.h"

#include <QWidget>

class QVBoxLayout;
class StatRow;

// The statistics page of the header: processor, memory, graphics and disk as level bars with the
// temperature line, and the busiest processes, each with a Quit button. Showing it samples the
// model once and reloads the processes; the service tick keeps the bars moving.
class StatsPage : public QWidget {
    Q_OBJECT
public:
    explicit StatsPage(QWidget* parent = nullptr);
    explicit StatsPage(SystemStats& s, QWidget* parent = nullptr);

    // Sends SIGTERM to the listed process (never to pid 0 or 1; our own process quits the normal
    // way), then reloads the list.
    void quit(const SystemStats::Proc& p);
    // The rows shown: name, value, memory, and whether it has a Quit button.
    struct Line {
        QString name, value, memory;
        bool quittable = false;
        bool operator==(const Line&) const = default;
    };
    QList<Line> lines() const { return m_lines; }
    QStringList levels() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void syncProcesses();

    SystemStats& m_s;
    QList<StatRow*> m_levels;
    QVBoxLayout* m_processList;
    QList<QWidget*> m_processRows;
    QList<SystemStats::Proc> m_shown;
    QList<Line> m_lines;
};
