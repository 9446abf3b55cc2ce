#include "island/StatsPage.h"

StatsPage::StatsPage(QWidget* parent) : QWidget(parent) {}
