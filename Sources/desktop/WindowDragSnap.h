#pragma once

#include <QObject>

struct IslandOverlay;

// Window tiling by dragging a window to the snap zones under the notch. Window drags are not
// followed yet, so the zones never show.
class WindowDragSnap : public QObject {
    Q_OBJECT
public:
    static WindowDragSnap& shared();
    // The snap zones overlay, while a window is dragged.
    static IslandOverlay islandOverlay();

    // A window is being dragged and the snap zones are shown.
    bool active() const { return m_active; }
    void setActive(bool active);

    // Installs the global mouse monitors that drive the zones.
    void start();

signals:
    void activeChanged(bool active);

private:
    bool m_active = false;
};
