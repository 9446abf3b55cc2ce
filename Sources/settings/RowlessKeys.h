#pragma once

#include <QStringList>

// Settings keys that features of the General, Behavior, Popups, Calls, All Tools, Appearance, Home,
// Lock Screen, Knock and Tabs panes read or keep, but that no row of the table carries. They get no
// registered default: each reader supplies its own fallback.
const QStringList& rowlessKeys();
// Families of such keys, each a prefix followed by an item (a month, a display name, a focus mode).
const QStringList& rowlessKeyPrefixes();
