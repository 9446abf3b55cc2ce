/*
 * Fills the tab with a single Placeholder without margins, its symbol and title looked up in Tabs
 * and its sentence worded by HUD.
 */
#include "ui/PlaceholderTab.h"

#include "core/NotchModel.h"
#include "ui/Placeholder.h"

#include <QVBoxLayout>

PlaceholderTab::PlaceholderTab(Tab tab, QWidget* parent) : QWidget(parent), m_tab(tab) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Placeholder(Tabs::icon(tab), text(tab), this));
}

QString PlaceholderTab::text(Tab tab) { return HUD::notAvailableText(Tabs::title(tab)); }
