#pragma once

#include "settings/SettingsData.h"

#include <QList>
#include <QLocale>
#include <QString>

// One hit of the settings search: a row and the pane that shows it. A row shared by several panes
// (the "Restore Defaults" section) is a hit of each of them.
struct SearchResult {
    const Pane* pane = nullptr;
    const Row* row = nullptr;
};

// The rows whose title or subtitle contains the query, in table order: pane by pane, section by
// section. Case is ignored as the locale lowers letters; accents are not (an "é" is no "e"). Every
// kind of row takes part. An empty query finds nothing.
QList<SearchResult> search(const QList<Pane>& panes, const QString& query, const QLocale& locale = QLocale());
