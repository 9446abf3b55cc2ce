#pragma once

// The saver module xsecurelock runs while the screen is locked (XSECURELOCK_SAVER names it; the
// window to draw in comes in XSCREENSAVER_WINDOW): the lock screen's pill and band of cards from
// the running program's lock feed, black without one. It takes its settings from the feed and
// writes none, and ends on the locker's SIGTERM.
namespace LockSaver {
int main(int argc, char** argv);
} // namespace LockSaver
