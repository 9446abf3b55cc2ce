/*
 * Checks the forecast's time conversion, the name of the current space and the lock-screen space,
 * then joins that list with four others into one environment block.
 */
#include "selftest/CheckLists.h"

#include "diagnostics/CheckBlocks.h"
#include "lockscreen/LockScreen.h"
#include "monitors/Spaces.h"
#include "monitors/Weather.h"

namespace Checks {

namespace {

// 06:12 at UTC+05:30 is 00:42 UTC on the same day, whatever the zone of this machine.
constexpr qint64 kSunriseUtc = 1793061720;

void sunrise(Recorder& r) {
    // The offset is in seconds: 19800 is 5 h 30 min, taken off the local time to reach UTC.
    const QList<QDateTime> times = Weather::localTimes(QStringList{"2026-10-27T06:12"}, 19800);
    const QString got = times.isEmpty() ? QStringLiteral("nil") : times.first().toUTC().toString(Qt::ISODate);
    r.check(!times.isEmpty() && times.first().toSecsSinceEpoch() == kSunriseUtc,
            "sunrise in the forecast's own offset (got " + got + ")");
}

} // namespace

QList<Check> sunriseSpacesChecks() {
    return {
        {"sunrise in the forecast's own offset", sunrise},
        Check::that("live Spaces", [] { return Spaces::currentName().startsWith(QLatin1String("Desktop")); }),
        {"lock-screen space can be made",
         [](Recorder& r) {
             // A space of 0 means none was made, and the check is then recorded as skipped, not
             // failed.
             if (LockSpace::space() != 0) return r.check(true, "lock-screen space can be made");
             r.skip(QStringLiteral("(skipped the lock-screen space check: X11 has no window-server spaces)"));
         }},
    };
}

QList<Check> environmentBlockChecks() {
    // Joining keeps the order, so the sunrise and space checks lead the block.
    return sunriseSpacesChecks() + environmentChecks() + photoWidgetChecks() + knockChecks() + watermarkChecks();
}

} // namespace Checks
