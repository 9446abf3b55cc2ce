#include "agents/AIUsageTab.h"

AIUsageTab::AIUsageTab(QWidget* parent) : PlaceholderTab(Tab::AiUsage, parent) {}
