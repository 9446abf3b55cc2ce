/*
 * Keeps the query and selected row over a fixed entry list; setQuery only marks the filtered list
 * stale, and the next shown() call rebuilds it.
 */
#include "tools/PaletteModel.h"

#include <algorithm>

PaletteModel::PaletteModel(QList<PaletteItem> items, QObject* parent) : QObject(parent), m_items(std::move(items)) {}

void PaletteModel::setQuery(const QString& query) {
    if (query == m_query) return;
    m_query = query;
    m_shownValid = false;
    emit queryChanged();
    // Emits nothing when row 0 was already selected, so listeners must refresh on queryChanged.
    setSelection(0);
}

// The inner max holds an empty list at row 0 instead of -1.
void PaletteModel::moveDown() { setSelection(std::min(m_selection + 1, std::max(int(shown().size()) - 1, 0))); }

void PaletteModel::moveUp() { setSelection(std::max(m_selection - 1, 0)); }

void PaletteModel::setSelection(int selection) {
    if (selection == m_selection) return;
    m_selection = selection;
    emit selectionChanged();
}

const QList<PaletteItem>& PaletteModel::shown() const {
    if (!m_shownValid) {
        m_shown = Palette::filter(m_items, m_query);
        if (m_shown.size() > kMaxShown) m_shown.erase(m_shown.begin() + kMaxShown, m_shown.end());
        m_shownValid = true;
    }
    return m_shown;
}

const PaletteItem* PaletteModel::selected() const {
    const auto& list = shown();
    return m_selection >= 0 && m_selection < list.size() ? &list[m_selection] : nullptr;
}
