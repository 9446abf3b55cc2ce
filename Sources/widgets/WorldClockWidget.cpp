/*
 * Turns a stored list of zone names into columns and keeps their clocks running. Rebuild makes the
 * columns at construction and when the setting changes; render runs on every shared beat and moves
 * the hands. The dial colours and offset texts are costlier, so renderMinute redoes them only when
 * the minute or this machine's offset changes. A render has to follow each rebuild, because new
 * columns start without an offset text.
 */
#include "widgets/WorldClockWidget.h"

#include "platform/base/Clock.h"
#include "platform/files/Defaults.h"
#include "ui/Look.h"
#include "ui/TextLine.h"
#include "widgets/ClockTimeline.h"
#include "widgets/ClockWidgets.h"
#include "widgets/DesktopWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

QList<QTimeZone> WorldClockWidget::zones(const QString& text) {
    QList<QTimeZone> out;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Only the names of the zone database: the zone reader would take other text for a rule.
        if (piece.trimmed() != piece || !QTimeZone::isTimeZoneIdAvailable(piece.toUtf8())) continue;
        const QTimeZone z(piece.toUtf8());
        if (!z.isValid()) continue;
        out.append(z);
        // Only accepted zones count towards the four, so an unknown name uses up no place.
        // Duplicates are kept, and the result may be empty.
        if (out.size() == 4) break;
    }
    return out;
}

// Only the last piece counts: "America/Argentina/Buenos_Aires" gives "Buenos Aires", and a name
// without a slash such as "UTC" stays as it is.
QString WorldClockWidget::cityName(const QString& identifier) {
    const QStringList parts = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString last = parts.isEmpty() ? identifier : parts.last();
    return QString(last).replace(QLatin1Char('_'), QLatin1Char(' '));
}

bool WorldClockWidget::isDay(const QDateTime& at, const QTimeZone& zone) {
    const int h = at.toTimeZone(zone).time().hour();
    return h >= 6 && h <= 17;
}

QString WorldClockWidget::offset(const QTimeZone& zone, const QDateTime& at, const QTimeZone& here) {
    // Both offsets are taken at the same instant, so daylight saving on either side is included.
    // Here at −5 h and there at +9 h, d is 32400 + 18000 = 50400: at 20:00 here it is 10:00 there,
    // "Tomorrow, +14H".
    const int d = zone.offsetFromUtc(at) - here.offsetFromUtc(at);
    const int a = std::abs(d), hours = a / 3600, rest = a % 3600;
    // The day of the month is enough: two zones' dates are at most a couple of days apart, so
    // different dates have different day numbers.
    const bool sameDay = at.toTimeZone(zone).date().day() == at.toTimeZone(here).date().day();
    const QString word = sameDay ? QStringLiteral("Today")
                         : d > 0 ? QStringLiteral("Tomorrow")
                                 : QStringLiteral("Yesterday");
    if (d == 0) return word;
    QString text =
        word + QStringLiteral(", ") + (d > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + QString::number(hours);
    // For d = 19800 the hours are 5 and the rest 1800, giving ":30". Whole hours get no minutes,
    // and leftover seconds are dropped.
    if (rest >= 60) text += QStringLiteral(":%1").arg(rest / 60, 2, 10, QLatin1Char('0'));
    return text + QLatin1Char('H');
}

QString WorldClockWidget::offset(const QTimeZone& zone) { return offset(zone, ::now(), QTimeZone::systemTimeZone()); }

WorldClockWidget::WorldClockWidget(QWidget* parent) : QWidget(parent), m_row(new QWidget(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 14);
    outer->addWidget(m_row, 0, Qt::AlignVCenter);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    rebuild();
    // The signal carries the key that changed, so other settings are ignored. The render fills the
    // new columns at once instead of leaving them blank until the next beat.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kKey)) {
            rebuild();
            render(::now());
        }
    });
    ClockTimeline::shared().follow(this, [this](const QDateTime& now) { render(now); });
}

void WorldClockWidget::rebuild() {
    auto* row = static_cast<QHBoxLayout*>(m_row->layout());
    // The dial's parent is the whole column, so this also deletes its two text lines and frees its
    // place in the row.
    for (const Column& c : m_columns) delete c.dial->parentWidget();
    m_columns.clear();
    // Forgets the last minute, so the next render runs renderMinute even within the same minute.
    m_minute.reset();
    const QString text = Defaults::shared().stringOr(QLatin1String(kKey), QLatin1String(kDefault));
    for (const QTimeZone& zone : zones(text)) {
        auto* column = new QWidget(m_row);
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        auto* dial = new AnalogClock(false, Qt::white, Qt::black, column);
        dial->setFixedSize(66, 66);
        // One line each, cut with "…" where a column is narrower than its text.
        auto* city = new TextLine(cityName(QString::fromUtf8(zone.id())), 12, QFont::DemiBold, Qt::white, column);
        auto* label = new TextLine(QString(), 10, QFont::Normal, Look::secondaryText(), column);
        for (TextLine* l : {city, label}) {
            l->setAlignment(Qt::AlignHCenter);
            // Ignoring the text's width keeps a long city name from widening its column; the equal
            // stretch then decides.
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        v->addWidget(dial, 0, Qt::AlignHCenter);
        v->addWidget(city);
        v->addWidget(label);
        row->addWidget(column, 1);
        m_columns.append({dial, city, label, zone});
    }
}

void WorldClockWidget::render(const QDateTime& now) {
    // Each conversion out of local time has the C library check the system's zone: one each way.
    const int here = now.toLocalTime().offsetFromUtc();
    const QDateTime at = now.toUTC();
    const qint64 secs = at.toSecsSinceEpoch();
    // Rounds down before 1970 too, where plain division rounds towards zero: −1 s gives 0 − 1 =
    // −1, and −60 s gives −1 with no remainder.
    const Minute minute{secs / 60 - (secs % 60 < 0 ? 1 : 0), here};
    if (minute != m_minute) {
        m_minute = minute;
        renderMinute(at, here);
    }
    // Runs on every beat and after renderMinute, so the dials get the colours just stored in the
    // columns.
    for (const Column& c : m_columns) c.dial->show(at, c.zone, c.face, c.ink);
}

void WorldClockWidget::renderMinute(const QDateTime& at, int here) {
    // The offsets and days depend on this machine's zone only through its offset now.
    const QTimeZone fixed(here);
    // Falls back to the system's zone when the offset lies outside what QTimeZone accepts.
    const QTimeZone zone = fixed.isValid() ? fixed : QTimeZone::systemTimeZone();
    for (Column& c : m_columns) {
        const bool day = isDay(at, c.zone);
        // The night face is a dark grey, not black, so the dial still stands out from the widget's
        // black background.
        c.face = day ? Qt::white : QColor::fromRgbF(0.12f, 0.12f, 0.12f);
        c.ink = day ? Qt::black : Qt::white;
        c.offset->setText(offset(c.zone, at, zone));
    }
}

void WorldClockWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesktopWidget::fillBackground(p, rect(), Qt::black);
}
