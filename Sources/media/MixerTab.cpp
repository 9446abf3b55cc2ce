#include "media/MixerTab.h"

MixerTab::MixerTab(QWidget* parent) : PlaceholderTab(Tab::Mixer, parent) {}
