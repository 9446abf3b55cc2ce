#include "selftest/CheckLists.h"

#include "media/SystemMedia.h"
#include "platform/base/Clock.h"

#include <cmath>

namespace Checks {

namespace {
// A browser's track 10 s in at normal speed, as the helper reported it 5 s ago.
SystemMedia::State sampleState() {
    SystemMedia::State s;
    s.app = "Browser";
    s.duration = 100;
    s.elapsed = 10;
    s.rate = 1;
    s.timestamp = now().addSecs(-5);
    s.playing = true;
    return s;
}
} // namespace

QList<Check> mediaPositionChecks() {
    return {
        Check::that("system media: position carries forward while playing",
                    [] { return std::abs(sampleState().position() - 15) <= 0.5; }),
        Check::that("system media: paused position stays put",
                    [] {
                        SystemMedia::State paused = sampleState();
                        paused.playing = false;
                        return paused.position() == 10;
                    }),
    };
}

} // namespace Checks
