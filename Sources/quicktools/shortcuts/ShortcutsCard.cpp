/*
 * Lists the first names of a ShortcutsRunner as rows that run a shortcut when clicked. A change of
 * the names rebuilds the rows, while a change of the running shortcut only swaps the symbols on
 * the existing ones.
 */
#include "quicktools/shortcuts/ShortcutsCard.h"

#include "quicktools/shortcuts/ShortcutsRunner.h"
#include "ui/IslandRowButton.h"
#include "ui/IslandScroll.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString symbolFor(bool running) { return running ? QStringLiteral("hourglass") : QStringLiteral("play.circle.fill"); }

} // namespace

ShortcutsCard::ShortcutsCard(ShortcutsRunner& runner, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Shortcuts"), QStringLiteral("square.stack.3d.up.fill"), std::move(open), Content::Fill,
           parent),
      m_runner(runner) {
    m_rows = new QWidget;
    m_list = new QVBoxLayout(m_rows);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(4);
    content()->addWidget(islandScrollArea(m_rows, this), 1);
    connect(&m_runner, &ShortcutsRunner::namesChanged, this, &ShortcutsCard::rebuild);
    connect(&m_runner, &ShortcutsRunner::runningChanged, this, &ShortcutsCard::showRunning);
    rebuild();
}

void ShortcutsCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    // Loading waits until the card is shown, and is asked for again at each show while there are
    // no names.
    if (m_runner.names().isEmpty()) m_runner.load();
}

void ShortcutsCard::rebuild() {
    while (QLayoutItem* item = m_list->takeAt(0)) {
        // The stretch at the end is an item without a widget.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // These lines sit inside the rows just given up for deletion, so the pointers must not be
    // kept.
    m_lines.clear();
    const std::optional<QString> running = m_runner.running();
    for (const QString& name : m_runner.names().mid(0, kShown)) {
        auto* row = new IslandRowButton(m_rows);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(6, 3, 6, 3);
        auto* line = new TextLine(name, 11, QFont::Normal, Look::primaryText(), row);
        // An empty optional equals no name, so with nothing running each row gets the play symbol.
        line->setSymbol(symbolFor(running == name));
        layout->addWidget(line);
        m_lines << line;
        connect(row, &QAbstractButton::clicked, this, [this, name] { m_runner.run(name); });
        m_list->addWidget(row);
    }
    m_list->addStretch(1);
}

void ShortcutsCard::showRunning() {
    const std::optional<QString> running = m_runner.running();
    // Rows are matched by their text, which therefore has to stay the exact shortcut name.
    for (TextLine* line : rows()) line->setSymbol(symbolFor(running == line->text()));
}
