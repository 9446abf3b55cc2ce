/*
 * Keeps the effects as timed items and computes their look from the clock at each paint, so no
 * item needs its own timer. Callers change items in overlay coordinates; mark collects the boxes
 * to repaint, and painting touches only those. While something moves, paintEvent calls frameAgain,
 * which queues a step that prunes finished items and marks the others, and so leads to the next
 * paint. The box functions must enclose what paintIn draws for an item, or traces stay on screen.
 */
#include "desktop/PointerOverlay.h"

#include "desktop/PointerFX.h"
#include "platform/base/Clock.h"
#include "ui/Look.h"

#include <QEasingCurve>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kSecond = 1'000'000'000;
constexpr double kHaloRadius = 22;
constexpr double kRippleRadius = 18;
constexpr double kRippleGrow = 0.5;   // seconds
// Leaves room for a delayed start: the second ring of a right click starts at 0.12 and ends at
// 0.62 seconds.
constexpr double kRippleRemove = 0.7; // seconds after it was added
constexpr double kSqueeze = 0.12;     // seconds
constexpr double kHoleRadius = 130;

qint64 nowNs() { return Clock::current().monotonicNsecs(); }
qint64 ns(double seconds) { return qint64(std::llround(seconds * kSecond)); }
double seconds(qint64 ns) { return double(ns) / kSecond; }

// The ease-out of the ripples: fast at first, settling at the end.
const QEasingCurve& easeOut() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

} // namespace

// The halo drawn once per colour: filling an antialiased circle costs the raster engine far more
// than copying a small image, and the halo is drawn on every move.
const QImage& PointerOverlay::haloSprite(const QColor& color, qreal ratio) {
    if (m_haloSprite.isNull() || m_haloSpriteColor != color || m_haloSprite.devicePixelRatio() != ratio) {
        // The radius of 22 plus 2 on each side, for the pen and its soft edge, makes 48 units, or
        // 96 pixels at ratio 2.
        const double box = 2 * (kHaloRadius + 2);
        QImage img(QSize(int(std::ceil(box * ratio)), int(std::ceil(box * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::transparent);
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(QPen(Look::withOpacity(color, 0.8), 2));
        q.setBrush(Look::withOpacity(color, 0.12));
        q.drawEllipse(QPointF(box / 2, box / 2), kHaloRadius, kHaloRadius);
        q.end();
        m_haloSprite = img;
        m_haloSpriteColor = color;
    }
    return m_haloSprite;
}

// Trail elements as images too, one per shape and colour (the rainbow trail walks through a
// hundred hues, so the cache stays small).
const QImage& PointerOverlay::dotSprite(Dot shape, const QColor& color, qreal ratio) {
    // The shape sits in bit 32, above the colour's 32 bits, so a star and a disc of one colour
    // cannot collide. The ratio is not in the key: a sprite of another ratio fails the test below
    // and is replaced by the insert.
    const quint64 key = (quint64(shape == Dot::Star) << 32) | color.rgba();
    auto it = m_dotSprites.find(key);
    if (it != m_dotSprites.end() && it->devicePixelRatio() == ratio) return *it;
    // The returned reference points into this cache, so it has to be used before the next call,
    // which may clear it.
    if (m_dotSprites.size() > 256) m_dotSprites.clear();
    const double half = shape == Dot::Star ? 8 : 5; // a star of radius 4 reaches 8
    QImage img(QSize(int(std::ceil(2 * half * ratio)), int(std::ceil(2 * half * ratio))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    QPainter q(&img);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Qt::NoPen);
    q.setBrush(color);
    if (shape == Dot::Star) {
        QPolygonF star = PointerFX::star(4);
        star.translate(half, half);
        q.drawPolygon(star);
    } else {
        q.drawEllipse(QPointF(half, half), 5, 5);
    }
    q.end();
    return *m_dotSprites.insert(key, img);
}

PointerOverlay::PointerOverlay(QScreen* screen) : m_size(screen->geometry().size()) {
    setScreen(screen);
    QSurfaceFormat format;
    // The alpha channel must be requested before the platform window is created.
    format.setAlphaBufferSize(8);
    setFormat(format);
    // Above everything, outside the window manager's care, and never in the way of a click.
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::Tool);
    setGeometry(screen->geometry());
    setTitle("Lumbra pointer effects");
}

PointerOverlay::PointerOverlay(QSize size) : m_size(size) { resize(size); }

QRectF PointerOverlay::haloBox(QPointF at) {
    const double r = kHaloRadius + 2;
    return {at.x() - r, at.y() - r, 2 * r, 2 * r};
}

QRectF PointerOverlay::rippleBox(QPointF at) {
    // At full scale the radius is 18 × 2.2 = 39.6 and the pen 5.5 wide, half of it outside, so the
    // ring reaches 42.35 and this box 42.6. A larger growth or pen needs a larger margin.
    const double r = kRippleRadius * 2.2 + 3;
    return {at.x() - r, at.y() - r, 2 * r, 2 * r};
}

QRectF PointerOverlay::dotBox(const Trail& t) {
    // Uses the size at birth, 9 for a star of radius 4 and 6 for a disc; elements only shrink, so
    // it covers their whole life.
    const double r = (t.shape == Dot::Star ? 2 * t.r : 5) + 1;
    return {t.at.x() - r, t.at.y() - r, 2 * r, 2 * r};
}

QRectF PointerOverlay::holeBox(QPointF at) {
    const double r = kHoleRadius + 2;
    return {at.x() - r, at.y() - r, 2 * r, 2 * r};
}

void PointerOverlay::mark(const QRectF& rect) {
    const QRect r = rect.toAlignedRect().intersected(QRect(QPoint(), m_size));
    if (r.isEmpty()) return;
    m_pending += r;
    if (handle()) update(r);
}

void PointerOverlay::setHalo(QPointF at, const QColor& color) {
    if (m_halo) mark(haloBox(m_halo->at));
    m_halo = Halo{at, color, 1, 1, nowNs()};
    mark(haloBox(at));
}

void PointerOverlay::moveHalo(QPointF at) {
    if (!m_halo || m_halo->at == at) return;
    // The old box must be marked before the position is overwritten, or the halo would not be
    // erased there.
    mark(haloBox(m_halo->at));
    m_halo->at = at;
    mark(haloBox(at));
}

void PointerOverlay::removeHalo() {
    if (!m_halo) return;
    mark(haloBox(m_halo->at));
    m_halo.reset();
}

std::optional<QPointF> PointerOverlay::haloAt() const {
    if (!m_halo) return std::nullopt;
    return m_halo->at;
}

double PointerOverlay::haloScale() const {
    if (!m_halo) return 1;
    // Reaches 1 after 0.12 seconds and stays there. On the way from 1 to 0.75, 0.06 seconds gives
    // 0.875.
    const double u = std::clamp(seconds(nowNs() - m_halo->since) / kSqueeze, 0.0, 1.0);
    return m_halo->from + (m_halo->to - m_halo->from) * QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(u);
}

void PointerOverlay::squeezeHalo(double scale) {
    if (!m_halo) return;
    // Read before from and to change, so a release in mid-squeeze carries on from the visible size
    // instead of jumping.
    const double current = haloScale();
    m_halo->from = current;
    m_halo->to = scale;
    m_halo->since = nowNs();
    mark(haloBox(m_halo->at));
    frameAgain();
}

void PointerOverlay::setDimmed(bool on) {
    if (m_dimmed == on) return;
    m_dimmed = on;
    // Otherwise the next dimming would begin with a hole at the old place.
    if (!on) m_hole.reset();
    mark(QRectF(QPointF(), m_size));
}

void PointerOverlay::setHole(std::optional<QPointF> at) {
    if (m_hole == at) return;
    if (m_dimmed) {
        if (m_hole) mark(holeBox(*m_hole));
        if (at) mark(holeBox(*at));
    }
    m_hole = at;
}

void PointerOverlay::addRipple(QPointF at, const QColor& color, double delay) {
    const qint64 now = nowNs();
    // Removal counts from now and not from the delayed start, so a delay above 0.2 seconds would
    // cut the growth short.
    m_ripples.append({at, color, now + ns(delay), now + ns(kRippleRemove)});
    mark(rippleBox(at));
    frameAgain();
}

void PointerOverlay::addDot(QPointF at, const QColor& color, Dot shape, double r, double lifetime) {
    Trail t{at, color, shape, r, nowNs(), ns(lifetime)};
    m_dots.append(t);
    mark(dotBox(t));
    frameAgain();
}

int PointerOverlay::ripples() const { return int(m_ripples.size()); }
int PointerOverlay::dots() const { return int(m_dots.size()); }

void PointerOverlay::prune() {
    const qint64 now = nowNs();
    m_ripples.removeIf([&](const Ripple& r) {
        if (now < r.removeAt) return false;
        // Marked while the position is still known, so the next paint clears what the ripple left.
        mark(rippleBox(r.at));
        return true;
    });
    m_dots.removeIf([&](const Trail& t) {
        if (now < t.born + t.lifetime) return false;
        mark(dotBox(t));
        return true;
    });
}

bool PointerOverlay::animating() const {
    if (!m_ripples.isEmpty() || !m_dots.isEmpty()) return true;
    return m_halo && nowNs() - m_halo->since < ns(kSqueeze);
}

// Moving things ask for the next frame once the current one is painted; the window's update
// requests come at the display's pace, so any number of changes between frames paint once.
void PointerOverlay::frameAgain() {
    // At most one step is queued at a time, and none without a platform window, where no paint
    // would follow.
    if (m_frameAsked || !handle()) return;
    m_frameAsked = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that the paint caused by the marks below can ask for the next
            // step.
            m_frameAsked = false;
            prune();
            for (const Ripple& r : std::as_const(m_ripples)) mark(rippleBox(r.at));
            for (const Trail& t : std::as_const(m_dots)) mark(dotBox(t));
            // The extra 0.05 seconds allows a last frame at the exact end size. After a paint at
            // 0.11, a step at 0.125 would otherwise mark nothing and leave the halo just short of
            // it.
            if (m_halo && nowNs() - m_halo->since < ns(kSqueeze) + ns(0.05)) mark(haloBox(m_halo->at));
        },
        Qt::QueuedConnection);
}

void PointerOverlay::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    paintItems(p, event->region());
    m_pending -= event->region();
    if (animating()) frameAgain();
}

void PointerOverlay::paintItems(QPainter& p, const QRegion& region) {
    // Rectangle by rectangle: a clip of one rectangle is far cheaper for the raster engine than a
    // region, and a frame marks only a few small ones (the dimming marks the whole overlay).
    for (const QRect& r : region) {
        p.save();
        p.setClipRect(r);
        // Source replaces the old pixels with clear ones; a transparent fill under SourceOver
        // would change nothing.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(r, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintIn(p, r);
        p.restore();
    }
}

void PointerOverlay::paintIn(QPainter& p, const QRect& clip) {
    const qint64 now = nowNs();
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    // The halo is painted under the dimming, yet stays bright: the hole at the same point has
    // radius 130, far wider than the halo.
    if (m_halo && haloBox(m_halo->at).intersects(clip)) {
        const double s = haloScale();
        const QImage& sprite = haloSprite(m_halo->color, p.device() ? p.device()->devicePixelRatioF() : 1);
        const double half = (kHaloRadius + 2) * s;
        p.drawImage(QRectF(m_halo->at.x() - half, m_halo->at.y() - half, 2 * half, 2 * half), sprite);
    }

    if (m_dimmed) {
        QPainterPath dim;
        // A point in the circle lies inside both shapes, which this rule counts as outside, so the
        // circle stays clear.
        dim.setFillRule(Qt::OddEvenFill);
        dim.addRect(QRectF(QPointF(), m_size));
        if (m_hole) dim.addEllipse(*m_hole, kHoleRadius, kHoleRadius);
        p.fillPath(dim, QColor(0, 0, 0, int(std::lround(0.65 * 255))));
    }

    p.setBrush(Qt::NoBrush);
    for (const Ripple& r : std::as_const(m_ripples)) {
        const double t = seconds(now - r.start);
        if (t < 0 || t >= kRippleGrow) continue; // before it starts and after it ends it is clear
        if (!rippleBox(r.at).intersects(clip)) continue;
        const double e = easeOut().valueForProgress(t / kRippleGrow);
        // The radius grows from 5.4 to 39.6 while the opacity falls from 0.9 to 0, so the ring has
        // faded out when the time check drops it.
        const double scale = 0.3 + (2.2 - 0.3) * e;
        const double opacity = 0.9 * (1 - e);
        p.setPen(QPen(Look::withOpacity(r.color, opacity), 2.5 * scale));
        p.drawEllipse(r.at, kRippleRadius * scale, kRippleRadius * scale);
    }

    for (const Trail& d : std::as_const(m_dots)) {
        if (!dotBox(d).intersects(clip)) continue;
        // The minimum of 1 avoids a division by zero for a lifetime that rounds to 0. Halfway
        // through its life a disc has scale 0.6, so it is drawn with radius 3 at opacity 0.425.
        const double u = std::clamp(double(now - d.born) / double(std::max<qint64>(d.lifetime, 1)), 0.0, 1.0);
        const double scale = 1 + (0.2 - 1) * u;
        // The sprite is drawn at the largest size; stars of smaller radii are it scaled down.
        const double half = (d.shape == Dot::Star ? 2 * d.r : 5) * scale;
        p.setOpacity(0.85 * (1 - u));
        p.drawImage(QRectF(d.at.x() - half, d.at.y() - half, 2 * half, 2 * half),
                    dotSprite(d.shape, d.color, p.device() ? p.device()->devicePixelRatioF() : 1));
    }
    p.setOpacity(1);
}
