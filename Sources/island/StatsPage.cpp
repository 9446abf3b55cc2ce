/*
 * Keeps a card of four level bars and a card of process rows in step with one SystemStats model.
 * The model's change signal runs sync(), which writes the bars each time but rebuilds the rows
 * only when the process list differs from the copy last shown. A change of the ranking setting
 * goes straight to the rebuild. Showing the page and quitting a process both ask the model to
 * reload and leave the widgets alone.
 */
#include "island/StatsPage.h"

#include "island/TempLine.h"
#include "ui/Card.h"
#include "ui/StatRow.h"
#include "ui/SymbolButton.h"
#include "ui/TextLine.h"

#include "core/AppQuit.h"
#include "platform/files/SettingsWatch.h"
#include "platform/system/Processes.h"
#include "ui/Look.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

StatsPage::StatsPage(QWidget* parent) : StatsPage(SystemStats::shared(), parent) {}

StatsPage::StatsPage(SystemStats& s, QWidget* parent) : QWidget(parent), m_s(s) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* system = new Card(QStringLiteral("System"), QStringLiteral("cpu"), {}, Card::Content::Top, this);
    system->setFixedWidth(240);
    const std::pair<const char*, NamedColor> levels[] = {{"CPU", NamedColor::Orange},
                                                         {"Memory", NamedColor::Purple},
                                                         {"GPU", NamedColor::Cyan},
                                                         {"Disk", NamedColor::Blue}};
    // The order of this table fixes the indices sync() writes to: 0 is CPU, 1 Memory, 2 GPU, 3
    // Disk. A new or moved entry needs the same change there.
    for (const auto& [name, color] : levels) {
        auto* row = new StatRow(QLatin1String(name), 0.0, Look::named(color), system);
        system->content()->addWidget(row);
        m_levels << row;
    }
    system->content()->addSpacing(2);
    system->content()->addWidget(new TempLine(m_s, system));

    auto* top = new Card(QStringLiteral("Top Processes"), QStringLiteral("list.number"), {}, Card::Content::Top, this);
    m_processList = top->content();

    layout->addWidget(system);
    layout->addWidget(top, 1);

    // Comes after the cards are built, because sync() indexes m_levels and may add rows to
    // m_processList.
    sync();
    connect(&m_s, &SystemStats::changed, this, &StatsPage::sync);
    // The energy note is chosen during a rebuild and is not part of the list comparison in sync(),
    // so a ranking change has to skip that check.
    watchSettings(this, {QStringLiteral("stats.rankBy")}, [this] { syncProcesses(); });
}

QStringList StatsPage::levels() const {
    QStringList out;
    for (const StatRow* r : m_levels) out << r->percent();
    return out;
}

void StatsPage::sync() {
    m_levels[0]->setValue(m_s.cpu());
    m_levels[1]->setValue(m_s.memory());
    // No figure from the graphics card: an empty bar and "—", not a made-up 0 %.
    m_levels[2]->setValue(m_s.hasGPU() ? std::optional(m_s.gpu()) : std::nullopt);
    m_levels[3]->setValue(m_s.disk());
    // An equal list keeps its row widgets, so a button is not replaced under the pointer on every
    // change signal.
    if (m_s.processes() != m_shown) syncProcesses();
}

void StatsPage::syncProcesses() {
    m_shown = m_s.processes();
    // A row may be the sender of the click that led here: let it go once the event is done.
    for (QWidget* row : m_processRows) {
        // deleteLater() leaves the old row alive until control is back in the event loop; hiding
        // it stops it from showing beside the new rows.
        row->hide();
        row->deleteLater();
    }
    m_processRows.clear();
    m_lines.clear();
    for (const SystemStats::Proc& p : m_shown) {
        // Memory is rounded to whole megabytes, so 512.6 reads "513 MB". Our own process yields
        // Own, not Refused, and so keeps its button.
        const Line line{p.name, SystemStats::valueText(p), QString::asprintf("%.0f MB", p.memMB),
                        Processes::guard(p.id) != Processes::Outcome::Refused};
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(new TextLine(line.name, 12, QFont::Normal, Qt::white, row), 1);
        h->addWidget(new TextLine(line.value, 12, QFont::Normal, Look::secondaryText(), row));
        auto* memory = new TextLine(line.memory, 12, QFont::Normal, Look::secondaryText(), row);
        memory->setFixedWidth(64);
        memory->setAlignment(Qt::AlignRight);
        h->addWidget(memory);
        auto* quitButton = new SymbolButton(QStringLiteral("xmark.circle.fill"), 13, row);
        quitButton->setToolTip(QStringLiteral("Quit ") + p.name);
        // pid 0 and 1 are never signalled: the button keeps its place but is not there to press.
        quitButton->setVisible(line.quittable);
        QSizePolicy keep = quitButton->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        quitButton->setSizePolicy(keep);
        // p is captured as a copy, since the loop's reference points into m_shown, which the next
        // rebuild replaces.
        connect(quitButton, &QAbstractButton::clicked, this, [this, p] { quit(p); });
        h->addWidget(quitButton);
        m_processList->addWidget(row);
        m_processRows << row;
        m_lines << line;
    }
    if (SystemStats::byEnergy()) {
        auto* note = new TextLine(SystemStats::energyNote(), 11, QFont::Normal, Look::secondaryText(), this);
        m_processList->addWidget(note);
        // Listed with the rows so that the next rebuild removes it too, but not in m_lines, which
        // holds processes only.
        m_processRows << note;
    }
}

void StatsPage::quit(const SystemStats::Proc& p) {
    switch (Processes::guard(p.id)) {
    case Processes::Outcome::Refused: return;
    case Processes::Outcome::Own: AppQuit::request(); return;
    default: break;
    }
    // Runs on a pool thread, with the start time beside the pid because a pid can be reused. The
    // continuation runs on the page's thread, reloads whatever the outcome was, and is dropped if
    // the page is gone by then.
    QtConcurrent::run([p] { return Processes::terminate(p.id, p.startTime); }).then(this, [this](Processes::Outcome) {
        m_s.loadProcesses();
    });
}

void StatsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_s.poll();
    m_s.loadProcesses();
}
