#include "diagnostics/Snapshot.h"

#include <cstdio>

namespace Snapshot {

int run(const QString&, std::optional<QString>) {
    std::fputs("Snapshot mode is not built yet.\n", stderr);
    return 1;
}

} // namespace Snapshot
