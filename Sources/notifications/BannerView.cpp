#include "notifications/BannerView.h"

BannerView::BannerView(const BannerMirror::Banner& banner, QWidget* parent) : QWidget(parent), m_banner(banner) {}
