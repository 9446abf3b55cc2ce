#pragma once

#include "diagnostics/SnapshotSession.h"
#include "selftest/CheckLists.h"

// What a snapshot run puts on its stage; the self-test's blocks are in selftest/.
namespace DiagnosticRuns {
// The diagnostic modes read no secret and ask nothing beyond this computer: the web loader keeps to
// loopback, and the models that would sign in or look out get sample figures.
void stayOnThisMachine();
// The registered defaults, the hover cards and the models sampled once, and the island's root view.
SnapshotStage snapshotStage();
} // namespace DiagnosticRuns
