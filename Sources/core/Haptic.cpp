/*
 * Turns the feedback settings into a pattern for the performer, and slider positions into tenths
 * that tap only on a change.
 */
#include "core/Haptic.h"

#include "platform/files/Defaults.h"
#include "platform/x11/HapticPerformer.h"

#include <cmath>

namespace {
int g_lastStep = -1;
}

namespace Haptic {

void tap() {
    const Defaults& d = Defaults::shared();
    if (!d.boolValue("haptics")) return;
    const QString strength = d.stringOr("haptics.strength", QString());
    HapticPattern pattern = HapticPattern::Generic;
    if (strength == "Light")
        pattern = HapticPattern::Alignment;
    else if (strength == "Strong")
        pattern = HapticPattern::LevelChange;
    HapticPerformer::current().perform(pattern);
}

void step(double value) {
    if (!Defaults::shared().boolValue("haptics.sliders")) return;
    // Written so that NaN also lands on the top step.
    const int tenth = !(value < 1) ? 10 : int(std::floor(std::max(value, 0.0) * 10));
    // Moving from 0.31 to 0.38 stays on 3 and is silent; 0.41 gives 4 and taps.
    if (tenth == g_lastStep) return;
    // Stored before tap(), so the step counts as taken even while "haptics" is off.
    g_lastStep = tenth;
    tap();
}

int lastStep() { return g_lastStep; }

void resetLastStep() { g_lastStep = -1; }

} // namespace Haptic
