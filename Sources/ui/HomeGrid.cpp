/*
 * Turns a list of ids into child widgets and gives them their places. setIDs() reuses or makes the
 * cells, stores them beside their ids, then calls place(), which also runs on every resize.
 * m_cells and m_ids must stay equal in length and order.
 */
#include "ui/HomeGrid.h"

#include <utility>

HomeGrid::HomeGrid(double spacing, Maker maker, QWidget* parent)
    : QWidget(parent), m_spacing(spacing), m_maker(std::move(maker)) {}

void HomeGrid::setIDs(const QStringList& ids) {
    // Cells may be what was clicked to get here: those not kept go once the event is over.
    const HomeLayout grid{int(ids.size())};
    QList<QWidget*> cells;
    for (int i = 0; i < ids.size(); ++i) {
        if (m_keep && i < m_cells.size() && m_ids[i] == ids[i]) {
            // Leaves null behind, so the clean-up loop below passes over the kept cell.
            cells.append(std::exchange(m_cells[i], nullptr));
            continue;
        }
        QWidget* cell = m_maker(ids[i], grid.frame(i, size(), m_spacing).size(), this);
        // An empty widget holds the place, since place() uses every cell unchecked.
        if (!cell) cell = new QWidget;
        cell->setParent(this);
        cell->show();
        cells.append(cell);
    }
    for (QWidget* cell : m_cells) {
        if (!cell) continue;
        cell->hide();
        cell->deleteLater();
    }
    m_cells = cells;
    m_ids = ids;
    place();
}

void HomeGrid::resizeEvent(QResizeEvent*) { place(); }

void HomeGrid::place() {
    const HomeLayout grid = layout();
    for (int i = 0; i < m_cells.size(); ++i) m_cells[i]->setGeometry(grid.frame(i, size(), m_spacing).toRect());
}
