#include "notifications/BannerMirror.h"

#include "core/IslandActivities.h"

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

IslandOverlay BannerMirror::islandOverlay() {
    IslandOverlay overlay;
    overlay.size = [](double notchHeight) -> std::optional<QSizeF> {
        const auto& banner = shared().current();
        if (!banner) return std::nullopt;
        return QSizeF(540, notchHeight + (banner->app == QLatin1String("Messages") ? 118 : 114));
    };
    overlay.largest = [](double notchHeight) { return QSizeF(540, notchHeight + 118); };
    overlay.hovered = [] {
        BannerMirror& mirror = shared();
        if (mirror.pendingHover()) mirror.hovered();
    };
    overlay.watch = watchShared<BannerMirror>(&BannerMirror::currentChanged);
    return overlay;
}
