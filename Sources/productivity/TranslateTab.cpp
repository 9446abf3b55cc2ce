/*
 * Passes Tab::Translate to PlaceholderTab and adds nothing to it.
 */
#include "productivity/TranslateTab.h"

TranslateTab::TranslateTab(QWidget* parent) : PlaceholderTab(Tab::Translate, parent) {}
