#pragma once

#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class QPainter;
class QWidget;

// The floating panel that shows the sung line, its translation and the next line above the bottom
// of the main screen. It lets clicks through, except for a short while after `unlock`.
namespace DesktopLyrics {
// Shows or closes the panel per "lyrics.desktop" and "lyrics.enabled".
void sync();
// Lets the panel be dragged for 15 s, or says how to turn it on.
void unlock();
// The panel while it exists.
QWidget* window();
// Whether the panel takes pointer input (only while unlocked).
bool takesInput();
constexpr int kWidth = 720;
constexpr int kHeight = 90;
constexpr int kAboveBottom = 60;
constexpr double kUnlockSeconds = 15;
} // namespace DesktopLyrics

// The panel's content: the current line, its translation and, unless the layout is "Current
// Only", the next line, redrawn ten times a second while the track plays and the panel shows.
class DesktopLyricsView : public QWidget {
    Q_OBJECT
public:
    explicit DesktopLyricsView(QWidget* parent = nullptr);
    // The rows drawn now (empty while paused or between lines).
    QStringList rows() const;
    bool ticking() const { return m_tick.isActive(); }
    // The pixels the rows cover, the only part that shows on a desktop without a compositor.
    QRegion drawnRegion() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Line {
        QPainterPath path;
        double opacity;
    };
    QList<Line> lines() const;
    static void draw(QPainter& p, const QList<Line>& lines);
    void refresh();
    // Repaints, and reshapes when the rows changed.
    void redraw();
    QTimer m_tick;
    QPoint m_grab;
    QStringList m_shaped;
};
