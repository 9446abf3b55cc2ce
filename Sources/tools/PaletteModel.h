#pragma once

#include "tools/Palette.h"

#include <QObject>

// The state of one opening of the palette: the fixed entries, the query and the selected row.
class PaletteModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxShown = 60;

    explicit PaletteModel(QList<PaletteItem> items, QObject* parent = nullptr);

    const QList<PaletteItem>& items() const { return m_items; }
    QString query() const { return m_query; }
    // Every change of the query puts the selection back on the first row.
    void setQuery(const QString& query);

    int selection() const { return m_selection; }
    void moveDown();
    void moveUp();

    // The filtered entries, at most sixty; worked out once per query.
    const QList<PaletteItem>& shown() const;
    // The selected entry, none when the list is empty.
    const PaletteItem* selected() const;

signals:
    void queryChanged();
    void selectionChanged();

private:
    void setSelection(int selection);

    QList<PaletteItem> m_items;
    QString m_query;
    int m_selection = 0;
    mutable QList<PaletteItem> m_shown;
    mutable bool m_shownValid = false;
};
