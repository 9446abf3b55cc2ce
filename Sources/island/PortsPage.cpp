#include "island/PortsPage.h"

PortsPage::PortsPage(QWidget* parent) : QWidget(parent) {}
