/*
 * Scans the whole table for each query, comparing lowered copies of the texts by substring.
 */
#include "settings/SettingsSearch.h"

QList<SearchResult> search(const QList<Pane>& panes, const QString& query, const QLocale& locale) {
    QList<SearchResult> out;
    if (query.isEmpty()) return out;
    const QString needle = locale.toLower(query);
    const auto contains = [&](const QString& text) { return !text.isEmpty() && locale.toLower(text).contains(needle); };
    // The results hold the addresses of these panes and rows, so the caller's list must outlive
    // them unchanged.
    for (const Pane& pane : panes)
        for (const Section& section : pane.sections)
            for (const Row& row : section.rows)
                if (contains(row.title) || (row.subtitle && contains(*row.subtitle))) out.append({&pane, &row});
    return out;
}
