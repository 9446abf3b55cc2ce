#pragma once

#include "lockscreen/LockFeedWire.h"

struct LockFeed;

// The lock-screen cards' feed over the shared models.
LockFeed lockCardFeed();
// Installs it for every card view and the overlay.
void registerLockCardFeed();
// What a saver module in another process is told: the feed's reading, today's rings, the notch
// and the lock-screen settings as the store answers them.
LockFeedWire::Snapshot lockFeedSnapshot();
// Serves that snapshot on the lock feed's socket for as long as the program runs.
void serveLockFeed();
