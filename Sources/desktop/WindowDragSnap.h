#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct IslandOverlay;
class PointerMonitor;

// The five drop zones, left to right as the strip shows them.
enum class SnapZone { Left, TopLeft, Full, TopRight, Right };

namespace SnapZones {
QList<SnapZone> all();
QString text(SnapZone zone);
std::optional<SnapZone> fromText(const QString& text);
QString symbol(SnapZone zone);

// Global coordinates (top left origin, y down). The band is the area near the top centre of the
// island's screen where a dragged window shows the zones.
bool inBand(QPointF pointer, const QRectF& islandScreen);
// The zone whose 120-point strip holds the pointer; none in the band's outer 40 points.
std::optional<SnapZone> hovered(QPointF pointer, const QRectF& islandScreen);
// The zone's window frame in the visible frame of a screen.
QRect frame(SnapZone zone, const QRect& visible);
} // namespace SnapZones

// Window tiling by dragging another program's window to the snap zones under the notch.
class WindowDragSnap : public QObject {
    Q_OBJECT
public:
    static WindowDragSnap& shared();
    // The snap zones overlay, while a window is dragged.
    static IslandOverlay islandOverlay();

    // A window is being dragged and the snap zones are shown.
    bool active() const { return m_active; }
    void setActive(bool active);
    // The zone under the pointer while active.
    std::optional<SnapZone> hovered() const { return m_hovered; }
    void setHovered(std::optional<SnapZone> zone);

    // A window was remembered at the last left press and the drag may arm.
    bool following() const { return m_window.has_value() && m_startPosition.has_value(); }
    // The window remembered at the last left press.
    std::optional<uint32_t> followedWindow() const { return m_window; }

    // Installs the global pointer monitor that drives the zones.
    void start();

    // The steps the monitor runs (tests call them directly).
    void mouseDown(QPointF pointer);
    void dragged(QPointF pointer);
    void mouseUp(QPointF pointer);

    // Where the island is; the island's screen by default.
    std::function<QRectF()> islandScreen;
    // Delay before the move after the button is let go, in milliseconds.
    int moveDelayMs = 50;

signals:
    void activeChanged(bool active);
    void hoveredChanged();

private:
    WindowDragSnap();
    ~WindowDragSnap() override;

    bool m_active = false;
    std::optional<SnapZone> m_hovered;
    std::optional<uint32_t> m_window;
    std::optional<QPoint> m_startPosition;
    std::unique_ptr<PointerMonitor> m_monitor;
};
