#pragma once

// Clears the pasteboard on screen lock or after idle time, per "clipboard.autoClear". Not
// connected yet: the pasteboard is never cleared.
namespace ClipboardClear {
// Follows screen locking.
void start();
// Tracks pasteboard changes for the idle rule.
void tick();
} // namespace ClipboardClear
