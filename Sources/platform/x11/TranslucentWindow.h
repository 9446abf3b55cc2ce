#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QRegion>

#include <functional>
#include <optional>

class QPainterPath;
class QWidget;

// The one rule for every top-level window of ours with clear areas, on any X11 desktop. While a
// compositing manager runs, the native window has an alpha channel and its clear pixels show what
// lies beneath. Without one it has the screen's default visual and colormap: the server would draw
// an alpha window's clear pixels black anyway, through a hidden copy of the whole window. Clear
// pixels are then painted black. Either way a bounding shape cuts the window to what it draws, and
// compositors are asked for no shadow: theirs would trace the whole rectangle, and the window
// draws its own edge. When a compositor comes or goes, the native window is made again with the
// other visual, keeping its geometry and whether it shows; the owner puts its own window properties
// back on `recreated`. While composited, the window also asks for the blur of what lies behind the
// part it draws, so translucent glass reads as glass. Once the window manager has a new window, its input shape is set
// again so the frame follows it. Elsewhere (Wayland, offscreen) windows are always composed and keep their alpha
// channel.
class TranslucentWindow : public QObject {
    Q_OBJECT
public:
    // The part of the window that shows without a compositor, in its logical coordinates;
    // std::nullopt for all of it.
    using Drawn = std::function<std::optional<QRegion>()>;

    // For the top-level `window`, best before its native window exists. Without `drawn` the owner
    // sets the bounding shape itself.
    explicit TranslucentWindow(QWidget* window, Drawn drawn = {});

    // The helper looking after a window, if any.
    static TranslucentWindow* of(const QWidget* window);
    // The pixels a filled path covers, as a shape.
    static QRegion regionOf(const QPainterPath& path);

    // The bounding shape for what a window draws: with an alpha channel one pixel wider all
    // round, so the soft edge it paints stays whole.
    static QRegion bounding(const QRegion& drawn, bool alpha);

    // Whether the native window has an alpha channel (only while a compositor runs).
    bool alpha() const { return m_alpha; }
    // Whether the native window is being made anew: moves and resizes then are not the user's.
    bool recreating() const { return m_recreating; }
    // Cuts the window to what it draws again; call when that changed.
    void updateShape();
    // Cuts the window to this drawn part, in its logical coordinates (std::nullopt for all of it),
    // and while a compositor runs asks it to blur what lies behind that part (KWin does; others
    // ignore it): for owners that keep the shape themselves. Repaints nothing.
    void shapeTo(const std::optional<QRegion>& drawn);

signals:
    // A new native window exists, not shown yet: set its properties and shapes again.
    void recreated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAlpha(bool on);

    QWidget* m_window;
    Drawn m_drawn;
    bool m_alpha;
    bool m_recreating = false;
    bool m_announced = false; // the input shape was set again once the window manager had the window
    std::optional<std::optional<QList<QRect>>> m_blur; // the blur region last set on this native window
};
