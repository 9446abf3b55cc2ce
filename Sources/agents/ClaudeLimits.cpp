#include "agents/ClaudeLimits.h"

ClaudeLimits& ClaudeLimits::shared() {
    static ClaudeLimits* instance = new ClaudeLimits;
    return *instance;
}

QString ClaudeLimits::diagnose() { return QStringLiteral("Usage limits check is not available yet."); }

void ClaudeLimits::watch() {}
