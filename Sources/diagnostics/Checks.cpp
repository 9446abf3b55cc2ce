#include "diagnostics/Checks.h"

#include <cstdio>

namespace Checks {

// Without checks nothing has passed, so the run must not report success.
int run() {
    std::fputs("Self-test is not built yet.\n", stderr);
    return 1;
}

} // namespace Checks
