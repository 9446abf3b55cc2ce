/*
 * Passes Tab::Calculator to the PlaceholderTab base, which does the rest.
 */
#include "productivity/CalculatorTab.h"

CalculatorTab::CalculatorTab(QWidget* parent) : PlaceholderTab(Tab::Calculator, parent) {}
