#pragma once

#include <QDateTime>
#include <QString>

// The name of a calendar day in the user's time zone, "2026-10-28": the key daily totals are kept
// under.
namespace DayKey {
QString of(const QDateTime& moment);
}
