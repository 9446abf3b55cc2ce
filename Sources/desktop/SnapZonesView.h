#pragma once

#include <QRectF>
#include <QWidget>

class WindowDragSnap;

// The strip of five drop zones under the notch while a window is dragged to it; the hovered
// zone's tile is lit with the accent colour.
class SnapZonesView : public QWidget {
    Q_OBJECT
public:
    explicit SnapZonesView(WindowDragSnap& snap, double notchHeight, QWidget* parent = nullptr);

    // The tile of the zone at this place in the strip, in the view's coordinates.
    QRectF tileRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowDragSnap& m_snap;
    double m_notchHeight;
};
