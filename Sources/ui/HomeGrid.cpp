#include "ui/HomeGrid.h"

HomeGrid::HomeGrid(double spacing, Maker maker, QWidget* parent)
    : QWidget(parent), m_spacing(spacing), m_maker(std::move(maker)) {}

void HomeGrid::setIDs(const QStringList& ids) {
    // Cells may be what was clicked to get here: they go once the event is over.
    for (QWidget* cell : m_cells) {
        cell->hide();
        cell->deleteLater();
    }
    m_cells.clear();
    m_ids = ids;
    const HomeLayout grid = layout();
    for (int i = 0; i < m_ids.size(); ++i) {
        QWidget* cell = m_maker(m_ids[i], grid.frame(i, size(), m_spacing).size(), this);
        if (!cell) cell = new QWidget;
        cell->setParent(this);
        cell->show();
        m_cells.append(cell);
    }
    place();
}

void HomeGrid::resizeEvent(QResizeEvent*) { place(); }

void HomeGrid::place() {
    const HomeLayout grid = layout();
    for (int i = 0; i < m_cells.size(); ++i) m_cells[i]->setGeometry(grid.frame(i, size(), m_spacing).toRect());
}
