#include "lockscreen/FaceUnlock.h"

FaceUnlock& FaceUnlock::shared() {
    static FaceUnlock* instance = new FaceUnlock;
    return *instance;
}

void FaceUnlock::start() {}

// An unchecked password is never stored: it would be typed at the lock screen.
bool FaceUnlock::savePassword(const QString&) { return false; }

void FaceUnlock::togglePrivacy() {}
