#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class NowPlaying;

// The playback position as a bar with the elapsed and remaining times; dragging along the bar
// seeks. Stacked (bar over the times, normal or compact) or inline (times beside the bar).
class Scrubber : public QWidget {
    Q_OBJECT
public:
    Scrubber(NowPlaying& np, bool compact, bool inlineForm, const QColor& tint, QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    std::optional<double> drag() const { return m_drag; }
    // The position shown (the drag's while one is in progress) and its fraction of the duration.
    double shown() const;
    double fraction() const;
    QString elapsedText() const;
    QString remainingText() const;
    // The bar and the taller area over it that takes the drag.
    QRectF barRect() const;
    QRectF dragRect() const;
    // A duration that can be sought in: above 0 and finite. Live streams report none.
    static bool seekable(double duration);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dragTo(double x);
    double barHeight() const;
    QFont textFont() const;

    NowPlaying& m_np;
    bool m_compact, m_inline;
    QColor m_tint;
    std::optional<double> m_drag;
    bool m_pressed = false;
};
