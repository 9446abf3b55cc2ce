#include "core/DayKey.h"

#include <QElapsedTimer>
#include <QHash>

namespace DayKey {

namespace {
// Every time zone's offset is a multiple of 15 minutes and changes on such a boundary, so one
// local day holds every instant of a 15-minute step. Readers of large logs ask for thousands of
// keys a second; the conversion to local time takes a process-wide lock, so each thread remembers
// its steps for a minute (a changed time zone is followed within that).
constexpr qint64 kStepMs = 15 * 60 * 1000;
constexpr qint64 kForgetMs = 60 * 1000;
} // namespace

QString of(const QDateTime& moment) {
    thread_local QHash<qint64, QString> steps;
    thread_local QElapsedTimer age;
    if (!age.isValid() || age.elapsed() > kForgetMs || steps.size() > 4096) {
        steps.clear();
        age.start();
    }
    const qint64 ms = moment.toMSecsSinceEpoch();
    const qint64 step = ms >= 0 ? ms / kStepMs : (ms - kStepMs + 1) / kStepMs;
    const auto hit = steps.constFind(step);
    if (hit != steps.cend()) return *hit;
    const QString key = QDateTime::fromMSecsSinceEpoch(step * kStepMs, Qt::UTC)
                            .toLocalTime()
                            .date()
                            .toString(QStringLiteral("yyyy-MM-dd"));
    steps.insert(step, key);
    return key;
}

} // namespace DayKey
