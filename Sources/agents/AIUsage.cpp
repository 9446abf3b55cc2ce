/*
 * Creates one shared meter on first use and counts the refreshes asked of it.
 */
#include "agents/AIUsage.h"

AIUsage& AIUsage::shared() {
    static AIUsage* instance = new AIUsage;
    return *instance;
}

void AIUsage::refresh(bool) { ++m_requests; }
