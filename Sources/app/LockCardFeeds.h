#pragma once

struct LockFeed;

// The lock-screen cards' feed over the shared models.
LockFeed lockCardFeed();
// Installs it for every card view and the overlay.
void registerLockCardFeed();
