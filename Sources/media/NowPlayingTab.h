#pragma once

#include "island/PlaceholderTab.h"

// The panel tab of the now-playing tab: artwork, track, scrubber and controls, or the output list. Shows its placeholder until built.
class NowPlayingTab : public PlaceholderTab {
    Q_OBJECT
public:
    explicit NowPlayingTab(QWidget* parent = nullptr);
};
