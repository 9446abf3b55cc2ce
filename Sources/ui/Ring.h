#pragma once

#include "ui/PaintCache.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

// A progress ring: a faint full track and, over it, the arc of the progress from twelve o'clock
// clockwise with round ends. Never more than one turn.
class Ring : public QWidget {
    Q_OBJECT
public:
    Ring(double progress, const QColor& color, double width, QWidget* parent = nullptr);
    double progress() const { return m_progress; }
    QColor color() const { return m_color; }
    void setProgress(double progress);

    // The drawn share of a turn: 0 for none (or not a number), 1 at most.
    static double drawn(double progress);
    // The ring on a square frame; the stroke runs on the frame inset by half the width.
    static void paint(QPainter& painter, const QRectF& frame, double progress, const QColor& color, double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress;
    QColor m_color;
    double m_width;
    PaintCache m_track; // the faint full circle, the same whatever the progress
};
