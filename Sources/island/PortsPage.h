#pragma once

#include "platform/base/LoadGeneration.h"
#include "platform/system/Ports.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class Spinner;
class TextLine;

// The ports page of the header: every socket some process listens on, with its command and pid,
// and a Stop button that sends the owner SIGTERM. The listing runs on a worker each time the page
// is shown and after every Stop; a progress indicator shows until the first listing arrives.
class PortsPage : public QWidget {
    Q_OBJECT
public:
    explicit PortsPage(QWidget* parent = nullptr);

    QList<Ports::Entry> ports() const { return m_ports; }
    bool loading() const { return m_loading; }
    // "Nothing is listening" is shown.
    bool showsEmpty() const;
    // Each row as shown: port, command, "pid N"; and whether it has a Stop button.
    struct Line {
        QString port, command, pid;
        bool stoppable = false;
        bool operator==(const Line&) const = default;
    };
    QList<Line> lines() const;

    // Sends SIGTERM to the entry's process (never pid 0 or 1; our own process quits the normal
    // way) once it is sure the pid still belongs to it, then lists again.
    void stop(const Ports::Entry& entry);
    // The port column: ":" and the port, "/udp" after UDP ones.
    static QString portColumn(const Ports::Entry& entry);

    // Replaces the lister (tests); runs on a worker.
    void setLister(std::function<QList<Ports::Entry>()> lister) { m_lister = std::move(lister); }

signals:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void present(const QList<Ports::Entry>& ports);

    std::function<QList<Ports::Entry>()> m_lister;
    LoadGeneration m_loads;
    QList<Ports::Entry> m_ports;
    bool m_loading = true;
    Spinner* m_spinner;
    TextLine* m_empty;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_rowWidgets;
    QList<Line> m_lines;
};
