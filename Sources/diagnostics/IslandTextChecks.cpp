/*
 * Holds the check that measures HUD texts against the width limit beside the notch: three short
 * texts must each stay within it, and one long notification must exceed it.
 */
#include "diagnostics/CheckBlocks.h"

#include "core/NotchModel.h"
#include "diagnostics/CheckFixtures.h"

namespace Checks {

QList<Check> islandTextChecks() {
    return {
        Check::that("HUD: long text drops under the notch, short fits beside it",
                    [] {
                        return CheckFixtures::fitBesideNotch(
                                   {"Privacy Mode on", "Privacy Mode off", "Needs Face Unlock"}) &&
                               HUD::width("Pull request #42: Fix the notch pill so long notifications show in full") >
                                   CheckFixtures::kBesideNotchWidth;
                    }),
    };
}

} // namespace Checks
