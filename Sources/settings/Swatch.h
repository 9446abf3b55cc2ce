#pragma once

#include <QColor>
#include <QString>

// The colours of a look card by its name (exact match): the card's fill and the pointer drawn on it.
namespace Swatch {
QColor fill(const QString& name);
QColor pointer(const QString& name);
} // namespace Swatch
