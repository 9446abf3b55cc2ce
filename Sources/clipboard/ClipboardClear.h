#pragma once

class ScreenLock;

// Empties the desktop's clipboard when the screen locks or after it has held the same content for
// a while, per "clipboard.autoClear" ("Never", "After Idle Time", "On Lock") and
// "clipboard.clearAfter" (minutes). Only the clipboard: the history keeps its clips.
namespace ClipboardClear {
// Follows the screen lock of this session.
void start();
// Follows a given lock source (tests).
void follow(ScreenLock& lock);
// Tracks clipboard changes and applies the idle rule; once a second.
void tick();
// Clears the clipboard and starts the idle count again.
void clear();
// Forgets what was seen, as at launch (tests).
void reset();
} // namespace ClipboardClear
