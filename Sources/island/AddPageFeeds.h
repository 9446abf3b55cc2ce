#pragma once

#include "tools/AddPage.h"

// What the header's "+" page is handed: the switch rows of the settings table and the settings
// window's icon tile for the tab tiles.
namespace AddPageFeeds {
// Every switch row that has a key, walking panes, sections and rows in table order.
QList<AddPage::Switch> switches();
AddPage::Feeds make();
} // namespace AddPageFeeds
