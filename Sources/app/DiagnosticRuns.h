#pragma once

#include "diagnostics/SnapshotSession.h"
#include "selftest/CheckLists.h"

// What a snapshot run puts on its stage; the self-test's blocks are in selftest/.
namespace DiagnosticRuns {
// The registered defaults, the hover cards and the models sampled once, and the island's root view.
SnapshotStage snapshotStage();
} // namespace DiagnosticRuns
