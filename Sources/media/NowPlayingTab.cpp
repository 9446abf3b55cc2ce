#include "media/NowPlayingTab.h"

NowPlayingTab::NowPlayingTab(QWidget* parent) : PlaceholderTab(Tab::NowPlaying, parent) {}
