#include "core/DayKey.h"

namespace DayKey {

QString of(const QDateTime& moment) { return moment.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace DayKey
