#include "ui/Ring.h"

#include "ui/Look.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

Ring::Ring(double progress, const QColor& color, double width, QWidget* parent)
    : QWidget(parent), m_progress(progress), m_color(color), m_width(width) {}

namespace {
// What paint draws for a progress: nothing, a full circle, or an arc of whole sixteenths of a
// degree. Two progresses with the same value here give the same pixels.
int drawnArc(double progress) {
    const double share = Ring::drawn(progress);
    if (share <= 0) return -1;
    if (share >= 1) return 360 * 16 + 1;
    return int(std::lround(share * 360 * 16));
}
} // namespace

void Ring::setProgress(double progress) {
    const bool same = drawnArc(progress) == drawnArc(m_progress);
    m_progress = progress;
    // A sample that moves the arc by less than its drawing step repaints nothing.
    if (!same) update();
}

double Ring::drawn(double progress) {
    if (!(progress > 0)) return 0;
    return std::min(progress, 1.0);
}

namespace {
QRectF circleOf(const QRectF& frame, double width) {
    return frame.adjusted(width / 2, width / 2, -width / 2, -width / 2);
}

void paintTrack(QPainter& p, const QRectF& frame, const QColor& color, double width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Look::withOpacity(color, 0.2), width, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(circleOf(frame, width));
    p.restore();
}

void paintArc(QPainter& p, const QRectF& frame, double progress, const QColor& color, double width) {
    const QRectF circle = circleOf(frame, width);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const double share = Ring::drawn(progress);
    if (share > 0) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        // Qt's angles run anticlockwise from three o'clock in sixteenths of a degree.
        if (share >= 1)
            p.drawEllipse(circle);
        else
            p.drawArc(circle, 90 * 16, -int(std::lround(share * 360 * 16)));
    }
    p.restore();
}
} // namespace

void Ring::paint(QPainter& p, const QRectF& frame, double progress, const QColor& color, double width) {
    paintTrack(p, frame, color, width);
    paintArc(p, frame, progress, color, width);
}

void Ring::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double side = std::min(width(), height());
    const QRectF frame((width() - side) / 2, (height() - side) / 2, side, side);
    // Only the arc changes with the progress; the track is kept as a picture.
    const quint64 key = quint64(m_color.rgba()) << 32 | quint32(std::lround(m_width * 64));
    m_track.draw(p, rect(), key, [&](QPainter& q) { paintTrack(q, frame, m_color, m_width); });
    paintArc(p, frame, m_progress, m_color, m_width);
}
