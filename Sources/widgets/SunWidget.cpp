/*
 * Works out where now falls between sunrise and sunset and shows it as text and as a sun on an
 * arc. A reading from the feed and a moment go into evaluate, which touches no widget, and render
 * copies the resulting State into the labels and the arc. Two sources drive render: the feed's
 * subscription, and the shared clock beat thinned to about one a minute. Showing the widget only
 * asks the feed for newer data; it does not render by itself.
 */
#include "widgets/SunWidget.h"

#include "platform/base/Clock.h"
#include "ui/Look.h"
#include "widgets/ClockTimeline.h"
#include "widgets/DesktopWidget.h"
#include "widgets/WeatherWidget.h"

#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Converts to local time here, so callers may pass an instant in any zone; a missing time becomes
// "--".
QString shortTime(const std::optional<QDateTime>& t) {
    return t ? QLocale().toString(t->toLocalTime().time(), QLocale::ShortFormat) : QStringLiteral("--");
}

// The first entry on now's local day, else the first entry.
std::optional<QDateTime> today(const QList<QDateTime>& list, const QDateTime& now) {
    // Both sides are turned into local dates, since an event stored in UTC can carry a different
    // date.
    const QDate day = now.toLocalTime().date();
    for (const QDateTime& t : list)
        if (t.toLocalTime().date() == day) return t;
    if (list.isEmpty()) return std::nullopt;
    return list.first();
}

// Takes the first match in list order, not the smallest, so the list has to be in ascending order.
std::optional<QDateTime> firstAfter(const QList<QDateTime>& list, const QDateTime& now) {
    for (const QDateTime& t : list)
        if (t > now) return t;
    return std::nullopt;
}

} // namespace

// The arc

SunArc::SunArc(QWidget* parent) : QWidget(parent) { setFixedHeight(kHeight + kOverhang); }

// The value is kept unclamped: below 0 is before sunrise, above 1 after sunset, and sunShown hides
// the sun for both.
void SunArc::setProgress(double progress) {
    m_progress = progress;
    update();
}

// A quadratic curve whose control point lies 0.8 h above the top reaches 0.1 h below it.
QPainterPath SunArc::path(const QSizeF& size) {
    // At the middle y is 0.25h + 0.5 × (−0.8h) + 0.25h = 0.1h, which is 4.4 for a height of 44.
    const double w = size.width(), h = size.height();
    QPainterPath p(QPointF(0, h));
    p.quadTo(QPointF(w / 2, -0.8 * h), QPointF(w, h));
    return p;
}

// The sine meets the drawn curve at both ends and at the top: progress 0.5 gives h − 0.9h = 0.1h.
// Change the factor together with the control point in path.
QPointF SunArc::sunCentre(double progress, const QSizeF& size) {
    const double h = size.height();
    return {progress * size.width(), h - 0.9 * h * std::sin(M_PI * progress)};
}

void SunArc::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves room for the glow: at noon its centre is at 4.4 and its radius 12, so it reaches 7.6
    // above the arc's space, within the overhang of 8.
    p.translate(0, kOverhang);
    const QSizeF size(width(), kHeight);
    QPen dash(Look::white(0.5), 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dash.setDashPattern({3 / 1.5, 3 / 1.5}); // in pen widths
    dash.setMiterLimit(10);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path(size));
    p.fillRect(QRectF(0, size.height() - 0.5, size.width(), 1), Look::white(0.35));
    if (!sunShown(m_progress)) return;
    const QPointF c = sunCentre(m_progress, size);
    const QColor yellow = Look::named(NamedColor::Yellow);
    p.setPen(Qt::NoPen);
    // A soft glow of the sun's own colour, fading over six points.
    QRadialGradient glow(c, 12);
    QColor edge = yellow;
    edge.setAlpha(0);
    // Half of radius 12 is the disc's edge at 6. The outer stop keeps the same yellow with no
    // alpha, so only the opacity fades.
    glow.setColorAt(0.5, yellow);
    glow.setColorAt(1, edge);
    p.setBrush(glow);
    p.drawEllipse(c, 12, 12);
    p.setBrush(yellow);
    p.drawEllipse(c, 6, 6);
}

// The widget

SunWidget::State SunWidget::evaluate(const SunFeed::Reading& r, const QDateTime& now) {
    State s;
    s.todaySunrise = today(r.sunrise, now);
    s.todaySunset = today(r.sunset, now);
    // Searches both lists for the earliest future event, so their order does not matter here.
    for (const QDateTime& t : r.sunrise + r.sunset)
        if (t > now && (!s.next || t < *s.next)) s.next = t;
    // With nothing ahead the state counts as rising, and the view reads "Sunrise" over "--".
    s.rising = !s.next || r.sunrise.contains(*s.next);
    s.nextSunrise = firstAfter(r.sunrise, now);
    // From 06:00 to 18:00 is 43200 s, so 09:00 gives 10800 / 43200 = 0.25. The double avoids
    // integer division, and a zero length yields 0.
    if (s.todaySunrise && s.todaySunset) {
        const double length = s.todaySunrise->secsTo(*s.todaySunset);
        s.progress = length != 0 ? s.todaySunrise->secsTo(now) / length : 0;
    }
    return s;
}

SunWidget::SunWidget(SunFeed feed, QWidget* parent)
    : QWidget(parent), m_feed(std::move(feed)),
      m_heading(new WidgetHeading(QStringLiteral("Sunrise"), Look::white(0.75), this)),
      m_time(widgetLabel(Look::font(28, QFont::DemiBold, DesktopWidget::kRounded), Qt::white, this)),
      m_arc(new SunArc(this)), m_other(widgetLabel(Look::font(11, QFont::DemiBold), Look::white(0.8), this)) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(4);
    v->addWidget(m_heading);
    v->addWidget(m_time);
    // Takes back the arc's blank overhang strip, so the glow gets its room without widening the
    // gap under the time.
    v->addSpacing(-SunArc::kOverhang);
    v->addWidget(m_arc);
    v->addWidget(m_other);
    v->addStretch(1);
    if (m_feed.subscribe) m_feed.subscribe(this, [this] { render(now()); });
    // The shared beat is a second; this view only needs a new minute.
    ClockTimeline::shared().follow(this, [this](const QDateTime& t) {
        // One conversion of the local instant a beat, not one for each comparison.
        const qint64 secs = t.toSecsSinceEpoch();
        // The last test catches a clock set back; without it the view would stand still until the
        // old time was reached again.
        if (!m_lastBeat || secs - *m_lastBeat >= 60 || secs < *m_lastBeat) {
            m_lastBeat = secs;
            render(t);
        }
    });
}

void SunWidget::render(const QDateTime& t) {
    const SunFeed::Reading r = m_feed.read ? m_feed.read() : SunFeed::Reading{};
    const State s = evaluate(r, t);
    m_heading->setHeading(s.rising ? QStringLiteral("Sunrise") : QStringLiteral("Sunset"));
    m_time->setText(shortTime(s.next));
    m_arc->setProgress(s.progress);
    // Before a sunrise the line gives today's sunset, even one already past in the evening; before
    // a sunset it gives the coming sunrise, usually tomorrow's.
    m_other->setText(s.rising ? QStringLiteral("Sunset: ") + shortTime(s.todaySunset)
                              : QStringLiteral("Sunrise: ") + shortTime(s.nextSunrise));
}

QString SunWidget::headingText() const { return m_heading->text(); }
QString SunWidget::timeText() const { return m_time->text(); }
QString SunWidget::otherText() const { return m_other->text(); }

// Shares the weather widget's age limit, and needs both callbacks: read for the age, refresh to
// act on it.
void SunWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_feed.refresh && m_feed.read && WeatherWidget::stale(m_feed.read().updated, now())) m_feed.refresh();
}

void SunWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(QPointF(0, 0), QPointF(0, height()));
    g.setColorAt(0, QColor::fromRgbF(0.98f, 0.55f, 0.30f));
    g.setColorAt(1, QColor::fromRgbF(0.55f, 0.25f, 0.55f));
    DesktopWidget::fillBackground(p, rect(), g);
}
