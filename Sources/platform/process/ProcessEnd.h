#pragma once

// Ends this process at once with the status: no quit steps, no destructors, no buffered writes.
[[noreturn]] void endProcessNow(int status);
