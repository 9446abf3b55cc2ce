#include "tools/AddPage.h"

AddPage::AddPage(QWidget* parent) : QWidget(parent) {}
