#pragma once

#include <QDateTime>
#include <QString>

// Monthly counts of a few features, kept in the settings store; nothing leaves the machine.
namespace Usage {
// "usage." + "yyyy-MM" of the date.
QString key(const QDateTime& date);
void bump(const QString& feature);
QString summary(const QDateTime& date);
} // namespace Usage
