/*
 * Builds the check that looks up displays by name among those connected when the check runs, not
 * when the list is built.
 */
#include "diagnostics/CheckBlocks.h"

#include "core/ShowOn.h"
#include "diagnostics/CheckFixtures.h"
#include "platform/x11/Screens.h"

namespace Checks {

QList<Check> environmentChecks() {
    return {
        Check::that("Show On: a named display is used while connected, the main display otherwise",
                    [] {
                        const QList<ScreenInfo> screens = Screens::current();
                        // Index 0 is the expected fallback for both an unknown name and the
                        // main-display setting; without any display the expectation itself becomes
                        // nullopt.
                        const std::optional<qsizetype> first =
                            screens.isEmpty() ? std::nullopt : std::optional<qsizetype>(0);
                        return Screens::notchScreen("A Display That Isn't Here", screens) == first &&
                               Screens::notchScreen(ShowOn::mainDisplay(), screens) == first &&
                               CheckFixtures::screensFindThemselves(screens) &&
                               !Screens::notchScreen(ShowOn::mainDisplay(), {}).has_value();
                    }),
    };
}

} // namespace Checks
