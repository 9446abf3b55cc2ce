#include "desktop/WindowDragSnap.h"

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
