#include "selftest/CheckLists.h"

#include "desktop/Knock.h"
#include "platform/files/Defaults.h"

#include <QRandomGenerator>

#include <cmath>

namespace Checks {

namespace {

// One second at 400 Hz of a machine at rest with a little noise, jolted at samples 100, 101 and 220:
// 101 comes 2.5 ms after 100, inside the gap between knocks, so two knocks are found.
void twoKnocks(Recorder& r) {
    const Defaults none(QString{});
    Knock fresh(none);
    int found = 0;
    for (int i = 0; i < 400; ++i) {
        const double y = (i == 100 || i == 101 || i == 220) ? 0.39 : -0.01;
        const double z = -1 + QRandomGenerator::global()->bounded(0.008) - 0.004;
        if (fresh.detect(0.01, y, z, i / 400.0, 0.12)) ++found;
    }
    r.check(found == 2, "two knocks found in the motion data (got " + QString::number(found) + ")");
}

} // namespace

QList<Check> knockChecks() {
    return {
        Check::that("knock sensitivity", [] { return std::abs(Knock::thresholdFor(0.7) - 0.12) < 1e-9; }),
        {"two knocks found in the motion data", twoKnocks},
    };
}

} // namespace Checks
