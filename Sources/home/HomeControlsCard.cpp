/*
 * Shows the first picked scenes as compact tiles and fits them to the card. A change of the stored
 * picks runs `rebuild`, which replaces the tiles and then lets `fitColumns` choose the number of
 * columns; a resize repeats just that last step.
 */
#include "home/HomeControlsCard.h"

#include "home/HomeControls.h"
#include "home/HomeTile.h"
#include "home/TileGrid.h"
#include "platform/files/Defaults.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QVBoxLayout>

HomeControlsCard::HomeControlsCard(SceneRunner& runner, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Home"), QStringLiteral("homekit"), std::move(open), Content::Top, parent), m_runner(runner) {
    m_hint = new TextLine(QStringLiteral("Pick your Home Shortcuts in the Home Controls tab"), 11, QFont::Normal,
                          Look::secondaryText(), this);
    content()->addWidget(m_hint);
    m_grid = new TileGrid(0, 2, 6, this);
    content()->addWidget(m_grid);
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(HomeControls::kKey)) rebuild();
    });
    rebuild();
}

QList<HomeTile*> HomeControlsCard::tiles() const { return m_grid->findChildren<HomeTile*>(Qt::FindDirectChildrenOnly); }

void HomeControlsCard::rebuild() {
    const QStringList chosen = HomeControls::chosen();
    m_hint->setVisible(chosen.isEmpty());
    m_grid->clear();
    for (const QString& name : chosen.mid(0, kShown)) m_grid->add(new HomeTile(name, true, m_runner, m_grid));
    fitColumns();
}

void HomeControlsCard::resizeEvent(QResizeEvent* event) {
    Card::resizeEvent(event);
    fitColumns();
}

void HomeControlsCard::fitColumns() {
    const int count = int(m_grid->tiles().size());
    // An empty grid has nothing to fit, and a grid without a width cannot be measured; the next
    // resize tries again.
    if (count == 0 || m_grid->width() <= 0) return;
    // At the home grid's usual card height two rows of compact tiles do not fit under the title.
    m_grid->setColumns(2);
    // The height left below the grid's top edge. Two columns must already be set, since
    // heightForWidth measures the current columns; if they need more room, four tiles go from two
    // rows of two to one row of four.
    const int room = height() - m_grid->y() - kPadding;
    if (m_grid->heightForWidth(m_grid->width()) > room) m_grid->setColumns(count);
}
