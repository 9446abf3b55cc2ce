/*
 * Lists listening sockets as rows and lets the user stop the process behind one. load() runs
 * m_lister on a worker, and the result comes back to present(), which rebuilds the rows and emits
 * loaded(). Showing the page starts a load, and so does a finished stop(). The widgets, m_ports
 * and m_lines are touched on the page's own thread, and m_loads decides whether a finished listing
 * may still be shown.
 */
#include "island/PortsPage.h"

#include "ui/Card.h"
#include "ui/IslandScroll.h"

#include "ui/IslandButton.h"
#include "ui/Spinner.h"
#include "ui/TextLine.h"
#include <QScrollArea>

#include "core/AppQuit.h"
#include "platform/system/Processes.h"
#include "ui/Look.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

PortsPage::PortsPage(QWidget* parent)
    : QWidget(parent), m_lister([] { return Ports::list(); }), m_spinner(nullptr), m_empty(nullptr), m_rows(nullptr) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(QStringLiteral("Listening Ports"), QStringLiteral("network"), {}, Card::Content::Fill, this);
    layout->addWidget(card);

    m_spinner = new Spinner(card);
    m_empty = new TextLine(QStringLiteral("Nothing is listening"), 12, QFont::Normal, Look::secondaryText(), card);
    m_empty->hide();
    card->content()->addWidget(m_spinner);
    card->content()->addWidget(m_empty);

    // The rows live in a plain widget inside the scroll area; the trailing stretch keeps them
    // packed at the top.
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    m_rows->addStretch(1);
    card->content()->addWidget(islandScrollArea(list, card), 1);
}

QString PortsPage::portColumn(const Ports::Entry& entry) {
    return Ports::portText(entry.address) + (entry.udp ? QStringLiteral("/udp") : QString());
}

// isHidden() reflects the explicit hide or show, so the answer holds even while the page itself is
// off screen.
bool PortsPage::showsEmpty() const { return !m_empty->isHidden(); }

QList<PortsPage::Line> PortsPage::lines() const { return m_lines; }

void PortsPage::load() {
    const quint64 run = m_loads.begin();
    // The task gets its own copy of m_lister. With the page as context the continuation runs on
    // the page's thread, and is dropped if the page is destroyed first.
    QtConcurrent::run(m_lister).then(this, [this, run](const QList<Ports::Entry>& ports) {
        // Overlapping loads: a slower, older one never replaces a newer list.
        if (!m_loads.publish(run)) return;
        present(ports);
    });
}

void PortsPage::present(const QList<Ports::Entry>& ports) {
    m_ports = ports;
    m_loading = false;
    m_spinner->hide();
    m_empty->setVisible(ports.isEmpty());
    for (QWidget* row : m_rowWidgets) {
        // Hidden at once so old and new rows are not seen together; the deletion waits for the
        // event loop.
        row->hide();
        row->deleteLater();
    }
    m_rowWidgets.clear();
    m_lines.clear();
    for (const Ports::Entry& e : ports) {
        // Our own process is not refused by the guard, so its row gets a Stop button too.
        const Line line{portColumn(e), e.command.isEmpty() ? QStringLiteral("—") : e.command,
                        QString::asprintf("pid %d", e.pid), Processes::guard(e.pid) != Processes::Outcome::Refused};
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* port = new TextLine(line.port, 12, QFont::Normal, Qt::white, row);
        port->setFixedWidth(70);
        h->addWidget(port);
        h->addWidget(new TextLine(line.command, 12, QFont::Normal, Qt::white, row));
        h->addWidget(new TextLine(line.pid, 12, QFont::Normal, Look::secondaryText(), row));
        h->addStretch(1);
        // Without a process to name (pid 0) or for init there is nothing to stop.
        if (line.stoppable) {
            auto* stopButton = new IslandButton(QStringLiteral("Stop"), row);
            // The entry is captured by value, because the loop's reference does not outlive
            // present().
            connect(stopButton, &QAbstractButton::clicked, this, [this, e] { stop(e); });
            h->addWidget(stopButton);
        } else {
            // Keeps the button's width free, so text is limited alike in rows with and without
            // one.
            h->addSpacing(IslandButton(QStringLiteral("Stop")).sizeHint().width());
        }
        row->setFixedHeight(IslandButton::kHeight);
        // Goes in just before the stretch: with two rows and the stretch, count() is 3 and the new
        // row takes index 2.
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_rowWidgets << row;
        m_lines << line;
    }
    emit loaded();
}

// Asks the guard again at the click. The start time goes along with the pid to identify the
// process, and the list is reloaded whatever the outcome.
void PortsPage::stop(const Ports::Entry& entry) {
    switch (Processes::guard(entry.pid)) {
    case Processes::Outcome::Refused: return;
    case Processes::Outcome::Own: AppQuit::request(); return;
    default: break;
    }
    QtConcurrent::run([entry] {
        return Processes::terminate(entry.pid, entry.startTime);
    }).then(this, [this](Processes::Outcome) { load(); });
}

// Rows from the last listing stay up until the new one arrives.
void PortsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
}
