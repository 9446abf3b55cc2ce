#include "monitors/SystemStats.h"

SystemStats& SystemStats::shared() {
    static SystemStats* instance = new SystemStats;
    return *instance;
}

void SystemStats::poll() {}
