/*
 * Draws a playback bar with its two times and turns a left-button drag along it into a single
 * seek. The press sets a dragged position, moves replace it, and the release hands it to
 * NowPlaying and clears it; until then the bar and both texts follow the drag instead of the
 * player. Painting and hit testing take their geometry from the same barRect(), so they agree in
 * each layout.
 */
#include "media/Scrubber.h"

#include "core/ClockText.h"
#include "media/NowPlaying.h"
#include "ui/Bar.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDragHeight = 14;
constexpr double kElapsedWidth = 36, kRemainingWidth = 40, kInlineSpacing = 10;
const QChar kMinus(0x2212);
} // namespace

Scrubber::Scrubber(NowPlaying& np, bool compact, bool inlineForm, const QColor& tint, QWidget* parent)
    : QWidget(parent), m_np(np), m_compact(compact), m_inline(inlineForm), m_tint(tint) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&np, &NowPlaying::positionChanged, this, qOverload<>(&QWidget::update));
    connect(&np, &NowPlaying::durationChanged, this, qOverload<>(&QWidget::update));
}

void Scrubber::setTint(const QColor& tint) {
    if (tint == m_tint) return;
    m_tint = tint;
    update();
}

bool Scrubber::seekable(double duration) { return std::isfinite(duration) && duration > 0; }

double Scrubber::shown() const { return m_drag ? *m_drag : m_np.position(); }

double Scrubber::fraction() const {
    const double d = m_np.duration();
    // Tested before dividing: a zero or infinite duration shows an empty bar.
    return seekable(d) ? shown() / d : 0;
}

QString Scrubber::elapsedText() const { return clockText(shown()); }

QString Scrubber::remainingText() const {
    const double d = seekable(m_np.duration()) ? m_np.duration() : 0;
    // A position past the end reads as zero left: 205 of 200 gives 0, not -5. An unseekable
    // duration counts as 0 and ends up there too.
    return kMinus + clockText(std::max(d - shown(), 0.0));
}

double Scrubber::barHeight() const { return m_inline ? 5 : (m_compact ? 4 : 6); }

QFont Scrubber::textFont() const {
    QFont f = m_inline ? Look::sized(font(), 11, QFont::DemiBold)
                       : (m_compact ? Look::sized(font(), 9, QFont::Medium) : Look::sized(font(), 12, QFont::DemiBold));
    return f;
}

QSize Scrubber::sizeHint() const {
    const double text = QFontMetricsF(textFont()).height();
    if (m_inline) return {200, int(std::ceil(std::max({text, kDragHeight, barHeight()})))};
    const double spacing = m_compact ? 3 : 6;
    // The bar is centred in the drag area, so a normal bar of 6 ends at (14 + 6) / 2 = 10, and the
    // text starts 6 below. The spacing must match the one in paintEvent.
    return {200, int(std::ceil((kDragHeight + barHeight()) / 2 + spacing + text))};
}

QRectF Scrubber::barRect() const {
    const double h = barHeight();
    if (m_inline) {
        const double left = kElapsedWidth + kInlineSpacing;
        // At a width of 300 the bar starts at 46 and is 300 - 46 - 10 - 40 = 204 wide.
        return {left, (height() - h) / 2, std::max(0.0, width() - left - kInlineSpacing - kRemainingWidth), h};
    }
    // The drag area is taller than the bar; keep it inside the view.
    return {0, (kDragHeight - h) / 2, double(width()), h};
}

QRectF Scrubber::dragRect() const {
    const QRectF bar = barRect();
    return {bar.left(), bar.center().y() - kDragHeight / 2, bar.width(), kDragHeight};
}

void Scrubber::dragTo(double x) {
    const QRectF area = dragRect();
    // An inline widget of 96 or less has no room for a bar, and the division below needs a width.
    if (area.width() <= 0) return;
    // With the bar at 46, 204 wide, and a duration of 240, x = 97 gives 51 / 204 = 0.25, so 60.
    // Beyond either end the drag stays at 0 or at the full duration.
    m_drag = std::clamp((x - area.left()) / area.width(), 0.0, 1.0) * m_np.duration();
    update();
}

void Scrubber::mousePressEvent(QMouseEvent* event) {
    // Without a duration (a live stream) a stray click must not restart the stream at 0.
    if (event->button() != Qt::LeftButton || !seekable(m_np.duration()) || !dragRect().contains(event->position())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    dragTo(event->position().x());
}

void Scrubber::mouseMoveEvent(QMouseEvent* event) {
    // Just x counts once the press was accepted, so the pointer may stray above or below the bar.
    if (m_pressed) dragTo(event->position().x());
}

void Scrubber::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) return;
    m_pressed = false;
    // The duration is checked again because it can change during the drag; if it is no longer
    // seekable, the drag is dropped without a seek.
    if (m_drag && seekable(m_np.duration())) m_np.seek(*m_drag);
    m_drag.reset();
    update();
}

void Scrubber::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Bar::paint(p, barRect(), fraction(), m_tint);
    p.setFont(textFont());
    p.setPen(Look::secondaryText());
    if (m_inline) {
        p.drawText(QRectF(0, 0, kElapsedWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, elapsedText());
        p.drawText(QRectF(width() - kRemainingWidth, 0, kRemainingWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
                   remainingText());
        return;
    }
    const QRectF row(0, barRect().bottom() + (m_compact ? 3 : 6), width(), QFontMetricsF(p.font()).height());
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, elapsedText());
    p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, remainingText());
}
