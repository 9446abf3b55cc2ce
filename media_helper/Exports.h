#pragma once

namespace zorbel {

// The stream export's body: one line at start, then one per burst of player changes, until the
// parent process is gone. Never returns.
[[noreturn]] void runStream();

// The send export's body: an optional seek, then an optional command, to the chosen player.
[[noreturn]] void runSend();

} // namespace zorbel
