/*
 * Draws the sung line as a karaoke sweep and slides from one line to the next. setSung() decides
 * whether only the progress moved, which just repaints, or a new line came, for which make()
 * renders the rows into images and the slide starts. paintEvent() then places one or two Shown
 * values through paintShown(), which draws either text rows or the interlude dots. m_current is
 * set exactly when m_line is, while m_old lives only for the length of a slide.
 */
#include "media/LyricView.h"

#include "core/Motion.h"
#include "ui/Glow.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Raised by the rendering constructor only; default-constructed and copied rows do not count.
int made = 0;
constexpr double kGlowRadius = 2.5;
constexpr int kEdgeSlices = 8;
constexpr double kMinScale = 0.7;
constexpr double kRowGap = 1;

} // namespace

SungLine::SungLine(const QString& text, double size, const QFont& base) : m_text(text) {
    ++made;
    QFont f = Look::sized(base, int(std::lround(size)), QFont::Bold);
    const QFontMetricsF fm(f);
    // Whole numbers, so toSize() below loses nothing; the extra unit leaves room at the right edge
    // of the last glyph.
    const QSizeF natural(std::ceil(fm.horizontalAdvance(text)) + 1, std::ceil(fm.height()));
    m_size = natural;
    m_text_image = QImage(natural.toSize(), QImage::Format_ARGB32_Premultiplied);
    m_text_image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the finished image is read for the blur.
        QPainter p(&m_text_image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QPointF(0, fm.ascent()), text);
    }
    m_glow = Glow::blurred(m_text_image, kGlowRadius);
    // The blurred image is larger than the text; half of the extra width is the margin on one
    // side, by which paint() shifts the glow up and left.
    m_glowGrow = (m_glow.width() - m_text_image.width()) / 2.0;
}

std::pair<double, double> SungLine::edge(double progress) {
    // The factor carries the soft edge past the row's end. Progress 0.5 gives x 0.53 and the edge
    // 0.52 to 0.58; progress 1 gives x 1.06, which skips the branch and ends as 1 and 1, fully
    // lit. The final min keeps lo from exceeding hi.
    const double x = progress * 1.06;
    double lo = 1.05, hi = 1;
    if (x < 1.06) {
        lo = std::max(x - 0.01, 0.0);
        hi = std::min(x + 0.05, 1.0);
    }
    return {std::min(lo, hi), hi};
}

double SungLine::scale(double room) const {
    // In a room of 80 a row 100 wide is drawn at 0.8. In a room of 50 it stops at 0.7, and the
    // widget's clip cuts the remaining 20. An empty row gets 1, avoiding a division by zero.
    return m_size.width() > 0 ? std::clamp(room / m_size.width(), kMinScale, 1.0) : 1.0;
}

void SungLine::paint(QPainter& p, const QPointF& at, double room, double progress, double lit) const {
    if (m_text_image.isNull()) return;
    p.save();
    const double s = scale(room);
    p.translate(at);
    p.scale(s, s);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = m_size.width(), h = m_size.height();
    p.setOpacity(lit * 0.32);
    p.drawImage(QPointF(0, 0), m_text_image);

    const auto [lo, hi] = edge(progress);
    const auto litPart = [&](double from, double to, double opacity) {
        if (to <= from) return;
        p.save();
        // The clip reaches beyond the row by the glow's margin above and below, or the glow would
        // be cut there. Intersecting keeps the clip already set by the widget.
        p.setClipRect(QRectF(from * w, -m_glowGrow, (to - from) * w, h + 2 * m_glowGrow), Qt::IntersectClip);
        p.setOpacity(lit * 0.35 * opacity);
        p.drawImage(QPointF(-m_glowGrow, -m_glowGrow), m_glow);
        p.setOpacity(lit * opacity);
        p.drawImage(QPointF(0, 0), m_text_image);
        p.restore();
    };
    // Opaque up to lo; the soft edge fades in slices from lo to hi.
    litPart(lo == 0 ? -1 : 0, lo, 1);
    // Eight steps, each with the opacity at its middle: 0.9375 for the first, 0.0625 for the last.
    // A fully lit row has lo equal to hi, so no slice is drawn.
    const double slice = (hi - lo) / kEdgeSlices;
    for (int i = 0; i < kEdgeSlices && slice > 0; ++i)
        litPart(lo + i * slice, lo + (i + 1) * slice, 1 - (i + 0.5) / kEdgeSlices);
    p.restore();
}

namespace InterludeDots {

std::pair<double, double> dot(int i, double progress) {
    // Each dot takes a third of the pause. At progress 0.5 dot 0 is full, dot 1 is half way at
    // opacity 0.61 and scale 0.95, and dot 2 is still at 0.22 and 0.85.
    const double f = std::min(std::max(3 * progress - i, 0.0), 1.0);
    return {0.22 + 0.78 * f, 0.85 + 0.2 * f};
}

// Four full swings over the pause, between 0.92 and 1.08, whatever its length in seconds.
double breath(double progress) { return 1 + 0.08 * std::sin(8 * M_PI * progress); }

void paint(QPainter& p, const QRectF& rect, double progress, Qt::Alignment alignment) {
    constexpr double d = 7, gap = 6, width = 3 * d + 2 * gap;
    double left = rect.left();
    if (alignment & Qt::AlignHCenter)
        left = rect.center().x() - width / 2;
    else if (alignment & Qt::AlignRight)
        left = rect.right() - width;
    const QPointF centre(left + width / 2, rect.center().y());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // With the origin in the middle of the group, breathing scales it in place; the dots sit at
    // -13, 0 and 13.
    p.translate(centre);
    const double b = breath(progress);
    p.scale(b, b);
    for (int i = 0; i < 3; ++i) {
        const auto [opacity, scale] = dot(i, progress);
        const double cx = -width / 2 + d / 2 + i * (d + gap);
        const double r = d / 2 * scale;
        p.setBrush(Look::white(opacity));
        p.drawEllipse(QPointF(cx, 0), r, r);
    }
    p.restore();
}

} // namespace InterludeDots

int LyricView::rowsMade() { return made; }

LyricView::LyricView(double size, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), m_size(size), m_alignment(alignment) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_slide.setDuration(450);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Runs when the slide reaches its end, not when stop() interrupts it; setSung() relies on that
    // to keep its fresh m_old.
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        m_old.reset();
        update();
    });
}

LyricView::Shown LyricView::make(const LyricLine& line, double progress) const {
    Shown s{line, progress, {}, {}};
    if (!line.text.isEmpty()) {
        s.main = SungLine(line.text, m_size, font());
        if (line.background && !line.background->isEmpty()) s.back = SungLine(*line.background, m_size - 3, font());
    }
    return s;
}

void LyricView::setSung(const std::optional<std::pair<LyricLine, double>>& sung) {
    if (!sung) {
        if (!m_line) return;
        m_line.reset();
        m_current.reset();
        m_old.reset();
        m_slide.stop();
        update();
        return;
    }
    const auto& [line, progress] = *sung;
    // Start and text identify a line. The rows are then kept and only the fraction changes; an
    // equal fraction does not even repaint.
    if (m_line && m_line->time == line.time && m_line->text == line.text) {
        if (progress == m_progress) return;
        m_progress = progress;
        m_current->progress = progress;
        update();
        return;
    }
    // A new line: its rows are made once, the old one slides away.
    m_old = m_current;
    m_line = line;
    m_progress = progress;
    m_current = make(line, progress);
    // A slide still running is cut short so that start() begins again from 0. The first line after
    // nothing has no m_old and appears without sliding.
    m_slide.stop();
    if (Motion::settleAtOnce()) m_old.reset();
    if (m_old) { m_slide.start(); }
    update();
}

void LyricView::paintShown(QPainter& p, const Shown& s, double dy, double opacity) const {
    p.save();
    // This value serves the dots. SungLine::paint() sets opacities of its own, which replace it
    // rather than multiply, so the rows get the same value again as their lit argument.
    p.setOpacity(opacity);
    p.translate(0, dy);
    const QRectF r = rect();
    if (s.line.text.isEmpty()) {
        InterludeDots::paint(
            p, QRectF(r.left(), r.center().y() - InterludeDots::kHeight / 2, r.width(), InterludeDots::kHeight),
            s.progress, m_alignment);
        p.restore();
        return;
    }
    const auto [main, back] = s.line.parts(s.progress);
    const bool hasBack = !s.back.text().isEmpty();
    // Both rows are centred vertically as one block, the gap counted only when there is a
    // background row.
    const double total = s.main.size().height() + (hasBack ? kRowGap + s.back.size().height() : 0);
    double y = r.center().y() - total / 2;
    const auto place = [&](const SungLine& row) {
        const double w = std::min(row.size().width() * row.scale(r.width()), r.width());
        if (m_alignment & Qt::AlignHCenter) return r.center().x() - w / 2;
        if (m_alignment & Qt::AlignRight) return r.right() - w;
        return r.left();
    };
    s.main.paint(p, QPointF(place(s.main), y), r.width(), main, opacity);
    if (hasBack) {
        y += s.main.size().height() + kRowGap;
        s.back.paint(p, QPointF(place(s.back), y), r.width(), back, 0.7 * opacity);
    }
    p.restore();
}

void LyricView::paintEvent(QPaintEvent*) {
    if (!m_current) return;
    QPainter p(this);
    p.setClipRect(rect());
    if (!sliding() || !m_old) {
        paintShown(p, *m_current, 0, 1);
        return;
    }
    const double f = m_slide.currentValue().toDouble();
    const double h = height();
    // At f 0.25 the old line is a quarter of the height up at opacity 0.75, and the new one three
    // quarters down at 0.25.
    paintShown(p, *m_old, -h * f, 1 - f);
    paintShown(p, *m_current, h * (1 - f), f);
}
