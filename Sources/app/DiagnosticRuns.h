#pragma once

#include "diagnostics/Checks.h"
#include "diagnostics/SnapshotSession.h"

// The program's diagnostic runs put together from every feature: the self-test's blocks in their
// order, and what a snapshot run puts on its stage. The machinery that runs them is in diagnostics/.
namespace DiagnosticRuns {
// The self-test's blocks in the order of the run.
const QList<Checks::Block>& checkBlocks();
// Every check of every block, in order.
QList<Checks::Check> allChecks();
// The registered defaults, the hover cards and the models sampled once, and the island's root view.
SnapshotStage snapshotStage();
} // namespace DiagnosticRuns

// The check lists that reach into features.
namespace Checks {
// Usage limits, agent turns, the boost limiter, drain grouping and clipboard order.
QList<Check> usageLimitChecks();
// Usage statistics, energy and the statistics card's units.
QList<Check> usageChecks();
// The agent hook's request texts, decisions and answers.
QList<Check> hookBridgeChecks();
// The recommended tag, and the hook script against a fake server and against nobody.
QList<Check> hookExchangeChecks();
} // namespace Checks
