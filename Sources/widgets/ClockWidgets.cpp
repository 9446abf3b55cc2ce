/*
 * Draws an analog and a digital clock and keeps both current through the shared ClockTimeline.
 * AnalogClock reduces an instant to three angles and paints in two layers: a face that goes
 * through a cache, then hands drawn afresh over it. Painting and choosing the repaint area start
 * from the same dial square and angles, so handsArea has to cover whatever paintHands draws.
 * ClockWidget passes each beat on to its dial, while DigitalClockWidget turns a beat into label
 * texts and drops beats that would change none of them. Both displays remember the last instant
 * given, which repainting or resizing uses again.
 */
#include "widgets/ClockWidgets.h"

#include "platform/base/DayFormat.h"
#include "ui/Look.h"
#include "widgets/ClockTimeline.h"
#include "widgets/DesktopWidget.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor orange() { return Look::named(NamedColor::Orange); }

// A capsule of the given width and length, from `from` away from the dial's centre outwards, turned
// by `angle` about the centre.
void capsule(QPainter& p, const QPointF& centre, double width, double length, double from, double angle,
             const QColor& color) {
    // The saved state keeps the move, turn, pen and brush from leaking into the next capsule,
    // which would otherwise be drawn relative to this one.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // After the move and turn the centre is the origin and y grows downwards, so outwards is
    // negative y. With `from` 10 and length 5 the box runs from y -15 to y -10.
    const QRectF r(-width / 2, -from - length, width, length);
    p.drawRoundedRect(r, width / 2, width / 2);
    p.restore();
}

} // namespace

AnalogClock::Angles AnalogClock::angles(const QDateTime& date, const QTimeZone& zone) {
    return angles(date.toTimeZone(zone).time());
}

AnalogClock::Angles AnalogClock::angles(const QTime& t) {
    const double hour = t.hour(), minute = t.minute(), second = t.second();
    // Smaller units carry into the larger hands, so the hour and minute hands creep. 15:30:30
    // gives hour (3 + 30.5 / 60) * 30 = 105.25, minute 30.5 * 6 = 183 and second 180. Milliseconds
    // are left out, so two times within the same second give equal angles, which showAt uses to
    // skip a repaint.
    return {(std::fmod(hour, 12) + (minute + second / 60) / 60) * 30, (minute + second / 60) * 6, second * 6};
}

QRectF AnalogClock::dial(const QRectF& space) {
    // The shorter side decides the size: a space 200 wide and 100 high at the origin gives a
    // square of 100 at x 50, y 0.
    const double s = std::min(space.width(), space.height());
    return {space.center().x() - s / 2, space.center().y() - s / 2, s, s};
}

void AnalogClock::paintFace(QPainter& p, const QRectF& sq, bool numbers, const QColor& face, const QColor& ink) {
    const double s = sq.width(), r = s / 2;
    const QPointF c = sq.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(sq);
    if (numbers) {
        // The numerals scale with the dial: a side of 146 gives 17.52, rounded to 18 pixels. The
        // lower bound of 1 keeps the size valid while the dial has next to no room.
        p.setFont(Look::font(std::max(1, int(std::lround(0.12 * s))), QFont::DemiBold, DesktopWidget::kRounded));
        p.setPen(ink);
        for (int n = 1; n <= 12; ++n) {
            const double theta = n / 12.0 * 2 * M_PI;
            // Sine for x and minus cosine for y start the circle at the top and run it clockwise.
            // For 3 the angle is a quarter turn, so the numeral sits 0.76 R to the right of the
            // centre at the same height.
            const QPointF at(c.x() + 0.76 * r * std::sin(theta), c.y() - 0.76 * r * std::cos(theta));
            // The box is only a frame centred on the point; centring the text inside it puts one-
            // and two-digit numerals on the same circle.
            p.drawText(QRectF(at.x() - s / 4, at.y() - s / 4, s / 2, s / 2), Qt::AlignCenter, QString::number(n));
        }
    } else {
        for (int i = 0; i < 12; ++i) {
            // Marks 0, 3, 6 and 9 stand for the quarter hours of the dial and are longer and more
            // opaque than the other eight.
            const bool major = i % 3 == 0;
            // Centred 0.82 R out: from the centre to the mark's near end is 0.82 R less half its length.
            const double length = (major ? 0.1 : 0.06) * s;
            capsule(p, c, 0.025 * s, length, 0.82 * r - length / 2, i * 30, Look::withOpacity(ink, major ? 0.9 : 0.4));
        }
    }
    p.restore();
}

void AnalogClock::paintHands(QPainter& p, const QRectF& sq, const Angles& a, const QColor& ink) {
    const double s = sq.width(), r = s / 2;
    const QPointF c = sq.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Later shapes cover earlier ones: hour, minute, second, then the dot over the point where all
    // three start. A changed width, length or dot size has to be changed in handsArea too, or
    // moving hands leave traces behind.
    capsule(p, c, 0.045 * s, 0.5 * r, 0, a.hour, ink);
    capsule(p, c, 0.035 * s, 0.78 * r, 0, a.minute, ink);
    capsule(p, c, 0.012 * s, 0.86 * r, 0, a.second, orange());
    p.setPen(Qt::NoPen);
    p.setBrush(orange());
    p.drawEllipse(c, 0.03 * s, 0.03 * s);
    p.restore();
}

void AnalogClock::paint(QPainter& p, const QRectF& space, const QDateTime& date, const QTimeZone& zone, bool numbers,
                        const QColor& face, const QColor& ink) {
    const QRectF sq = dial(space);
    paintFace(p, sq, numbers, face, ink);
    paintHands(p, sq, angles(date, zone), ink);
}

// m_zone starts empty, so the dial shows the current local time until show or showLocal is called.
AnalogClock::AnalogClock(bool numbers, QColor face, QColor ink, QWidget* parent)
    : QWidget(parent), m_numbers(numbers), m_face(face), m_ink(ink), m_date(QDateTime::currentDateTime()) {}

void AnalogClock::show(const QDateTime& date, const QTimeZone& zone, QColor face, QColor ink) {
    showAt(date, zone, face, ink);
}

void AnalogClock::showLocal(const QDateTime& date, QColor face, QColor ink) { showAt(date, std::nullopt, face, ink); }

AnalogClock::Angles AnalogClock::shownAngles() const {
    // A local instant already holds its wall-clock time; the system zone is not looked up.
    return angles(m_zone ? m_date.toTimeZone(*m_zone).time() : m_date.toLocalTime().time());
}

QRegion AnalogClock::handsArea(const QRectF& sq, const Angles& a) {
    const double s = sq.width(), r = s / 2;
    const QPointF c = sq.center();
    // Each hand's box turned about the centre, with room for the smoothed edges.
    const auto box = [&](double width, double length, double angle) {
        const QRectF hand(-width / 2, -length, width, length);
        // The transform turns the upright box about the origin first and then moves it to the
        // centre. mapRect returns the upright box around the turned hand, so a slanted hand yields
        // more area than it covers, never less.
        return QTransform().translate(c.x(), c.y()).rotate(angle).mapRect(hand).adjusted(-2, -2, 2, 2).toAlignedRect();
    };
    QRegion area;
    area += box(0.045 * s, 0.5 * r, a.hour);
    area += box(0.035 * s, 0.78 * r, a.minute);
    area += box(0.012 * s, 0.86 * r, a.second);
    // The same radius as the dot in paintHands, plus the 2 pixels the hands' boxes get.
    const double dot = 0.03 * s + 2;
    area += QRectF(c.x() - dot, c.y() - dot, 2 * dot, 2 * dot).toAlignedRect();
    return area;
}

void AnalogClock::showAt(const QDateTime& date, const std::optional<QTimeZone>& zone, QColor face, QColor ink) {
    // The old colours and angles have to be read before the fields are overwritten below,
    // otherwise every comparison would find nothing changed.
    const bool sameFace = face == m_face && ink == m_ink;
    const QRectF sq = dial(rect());
    const Angles before = shownAngles();
    m_date = date;
    m_zone = zone;
    m_face = face;
    m_ink = ink;
    // The angles stand for date and zone together: a new zone that moves the hands counts as a
    // change, while two instants in the same second do not and cause no repaint.
    const Angles after = shownAngles();
    // New colours touch the whole dial, so the area of the hands would not be enough.
    if (!sameFace) return update();
    // From one second to the next only the hands move: repaint where they were and where they are.
    if (after != before) update(handsArea(sq, before) + handsArea(sq, after));
}

void AnalogClock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF sq = dial(rect());
    // Only the hands move from one second to the next.
    const quint64 key = quint64(m_face.rgba()) << 32 | m_ink.rgba(); // numerals or ticks stay as made
    // The key holds the face colour in the upper 32 bits and the ink in the lower 32, so black
    // with white ink is 0xff000000ffffffff. Anything else that comes to alter the face has to
    // enter the key as well.
    m_faceCache.draw(p, rect(), key, [&](QPainter& q) { paintFace(q, sq, m_numbers, m_face, m_ink); });
    paintHands(p, sq, shownAngles(), m_ink);
}

ClockWidget::ClockWidget(QWidget* parent) : QWidget(parent), m_dial(new AnalogClock(true, Qt::black, Qt::white, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_dial);
    // The colours match those the dial was built with, so showAt sees the same face and repaints
    // just the hands' area.
    ClockTimeline::shared().follow(this,
                                   [this](const QDateTime& now) { m_dial->showLocal(now, Qt::black, Qt::white); });
}

void ClockWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), Qt::black);
}

DigitalClockWidget::DigitalClockWidget(QWidget* parent)
    : QWidget(parent), m_heading(new WidgetHeading(QString(), Look::named(NamedColor::Orange), this)),
      m_time(new QLabel(this)), m_date(new QLabel(this)), m_zone(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(2);
    QFont timeFont = Look::font(42, QFont::DemiBold, DesktopWidget::kRounded);
    m_time->setFont(timeFont);
    m_date->setFont(Look::font(14, QFont::DemiBold));
    m_zone->setFont(Look::font(11));
    QPalette secondary = m_zone->palette();
    secondary.setColor(QPalette::WindowText, Look::secondaryText());
    m_zone->setPalette(secondary);
    // The zone line keeps its height when empty, so nothing above it moves.
    m_zone->setMinimumHeight(m_zone->fontMetrics().height());
    for (QLabel* l : {static_cast<QLabel*>(m_heading), m_time, m_date, m_zone}) {
        l->setWordWrap(false);
        // Ignoring the labels' preferred width keeps a long text from widening the layout, so the
        // width that render measures against comes from the widget and not from its texts.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    layout->addWidget(m_heading);
    layout->addWidget(m_time);
    layout->addStretch(1);
    layout->addWidget(m_date);
    layout->addWidget(m_zone);
    ClockTimeline::shared().follow(this, [this](const QDateTime& now) { render(now); });
}

QString DigitalClockWidget::zoneName(const QTimeZone& zone, const QDateTime& at) {
    if (!zone.isValid()) return {};
    Q_UNUSED(at);
    return zone.displayName(QTimeZone::GenericTime, QTimeZone::ShortName);
}

void DigitalClockWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A new width may need another font size for the same time. The width is part of the key in
    // render, so this call gets past the check there although the minute is unchanged.
    render(m_now);
}

void DigitalClockWidget::render(const QDateTime& now) {
    m_now = now;
    const QDateTime local = now.toLocalTime();
    // Every text shows the minute at most: the beats in between change nothing.
    const QString shown = local.toString(QStringLiteral("yyyy-MM-dd HH:mm t ")) + QString::number(width()) +
                          QLatin1Char(' ') + QLocale().name();
    // At 14:07:10 and 14:07:50 the keys are equal and the second call ends here. A new minute,
    // zone abbreviation, width or locale makes them differ and rebuilds all four texts.
    if (shown == m_shown) return;
    m_shown = shown;
    m_heading->setHeading(DayFormat::format(local.date(), QStringLiteral("EEEE")));
    const QString time = DayFormat::shortTime(local);
    // Shrinks down to 60 % of its size before the text is cut.
    const int width = std::max(1, this->width() - 32);
    QFont f = Look::font(42, QFont::DemiBold, DesktopWidget::kRounded);
    bool fits = false;
    // Tries 42, 41 and so on down to 26 pixels and stops at the first that fits; a widget 170 wide
    // leaves 138 after its two margins of 16. If none fits, `f` stays at 26 and the text is elided
    // in that size.
    for (int px = 42; px >= 26 && !fits; --px) {
        f.setPixelSize(px);
        fits = QFontMetrics(f).horizontalAdvance(time) <= width;
    }
    m_time->setFont(f);
    m_time->setText(fits ? time : QFontMetrics(f).elidedText(time, Qt::ElideRight, width));
    m_date->setText(DayFormat::format(local.date(), QStringLiteral("MMMMd")));
    m_zone->setText(zoneName(QTimeZone::systemTimeZone(), now));
}

QString DigitalClockWidget::heading() const { return m_heading->text(); }
QString DigitalClockWidget::time() const { return m_time->text(); }
QString DigitalClockWidget::date() const { return m_date->text(); }
QString DigitalClockWidget::zone() const { return m_zone->text(); }

void DigitalClockWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor::fromRgbF(0.16f, 0.16f, 0.16f));
    g.setColorAt(1, QColor::fromRgbF(0.06f, 0.06f, 0.06f));
    DesktopWidget::fillBackground(p, rect(), g);
}
