#include "desktop/WindowDragSnap.h"

#include "core/IslandActivities.h"

WindowDragSnap& WindowDragSnap::shared() {
    static WindowDragSnap* instance = new WindowDragSnap;
    return *instance;
}

void WindowDragSnap::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged(active);
}

void WindowDragSnap::start() {}

IslandOverlay WindowDragSnap::islandOverlay() {
    IslandOverlay overlay;
    overlay.size = [](double notchHeight) -> std::optional<QSizeF> {
        if (!shared().active()) return std::nullopt;
        return QSizeF(652, notchHeight + 92);
    };
    overlay.largest = [](double notchHeight) { return QSizeF(652, notchHeight + 92); };
    overlay.watch = watchShared<WindowDragSnap>(&WindowDragSnap::activeChanged);
    return overlay;
}
