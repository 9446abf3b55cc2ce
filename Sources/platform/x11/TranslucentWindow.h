#pragma once

#include <QObject>
#include <QRegion>

#include <functional>
#include <optional>

class QPainterPath;
class QWidget;

// Keeps one of our top-level windows with clear areas right on any X11 desktop. While a
// compositing manager runs, the native window has an alpha channel and its clear pixels show what
// lies beneath. Without one it has the screen's default visual and colormap: the server would draw
// an alpha window's clear pixels black anyway, through a hidden copy of the whole window. Clear
// pixels are then painted black, and a bounding shape cuts the window to what it draws. When a
// compositor comes or goes, the native window is made again with the other visual, keeping its
// geometry and whether it shows; the owner puts its own window properties back on `recreated`.
// Once the window manager has a new window, its input shape is set again so the frame follows it.
// Elsewhere (Wayland, offscreen) windows are always composed and keep their alpha channel.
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

    // Whether the native window has an alpha channel (only while a compositor runs).
    bool alpha() const { return m_alpha; }
    // Cuts the window to what it draws again; call when that changed. With a compositor the
    // window is unshaped.
    void updateShape();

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
    bool m_announced = false; // the input shape was set again once the window manager had the window
};
