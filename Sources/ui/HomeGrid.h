#pragma once

#include "core/HomeLayout.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

// The home cards laid out by HomeLayout in whatever space the grid is given: cells divide the
// width and height less the spacing, a tall first card spans both rows. One cell per listed id,
// built by the maker; a card named twice gets a cell at each place.
class HomeGrid : public QWidget {
    Q_OBJECT
public:
    using Maker = std::function<QWidget*(const QString& id, QSizeF size, QWidget* parent)>;

    HomeGrid(double spacing, Maker maker, QWidget* parent = nullptr);

    // Builds the cells for the ids and lays them out again (the column setting may have changed).
    void setIDs(const QStringList& ids);
    // Whether setting the ids keeps a cell whose id stays at its index (its widget and whatever it
    // shows) instead of building every cell anew; off unless set.
    void setKeepsCells(bool keep) { m_keep = keep; }
    QStringList ids() const { return m_ids; }
    HomeLayout layout() const { return {int(m_ids.size())}; }
    const QList<QWidget*>& cells() const { return m_cells; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    double m_spacing;
    bool m_keep = false;
    Maker m_maker;
    QStringList m_ids;
    QList<QWidget*> m_cells;
};
