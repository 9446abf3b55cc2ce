#pragma once

// The "--self-test" mode: the built-in checks.
namespace Checks {
// Prints one line per failure and a closing line; returns the exit status (1 when any check
// failed). The caller exits with this status.
int run();
} // namespace Checks
