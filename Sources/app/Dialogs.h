#pragma once

#include <QString>
#include <QStringList>

// The program's dialogs that reach across features.
namespace Dialogs {
// Asks, then resets every setting except the user's own data.
void resetAll();
// The keys a reset leaves in place.
const QStringList& survivingKeys();
QString lockScreenReport();
} // namespace Dialogs
