#include "notifications/BannerMirror.h"

BannerMirror& BannerMirror::shared() {
    static BannerMirror* instance = new BannerMirror;
    return *instance;
}

void BannerMirror::setCurrent(const std::optional<Banner>& banner) {
    if (m_current == banner) return;
    m_current = banner;
    emit currentChanged();
}

void BannerMirror::sync() {}

void BannerMirror::hovered() { m_pendingHover.reset(); }
