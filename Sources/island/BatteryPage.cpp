#include "island/BatteryPage.h"

BatteryPage::BatteryPage(QWidget* parent) : QWidget(parent) {}
