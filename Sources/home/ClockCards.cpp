/*
 * Keeps two clock cards current while they are shown. Each card creates a CardTicker, which
 * filters the card's show and hide events and calls the card's refresh() at once on show, then
 * after each interval. WorldClockCard also rebuilds its rows when the zone list changes; refresh()
 * then only rewrites the times.
 */
#include "home/ClockCards.h"

#include "home/HomeCard.h"
#include "platform/base/DayFormat.h"
#include "platform/files/SettingsWatch.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

CardTicker::CardTicker(QWidget* card, double seconds, std::function<void()> tick)
    : QObject(card), m_card(card), m_seconds(seconds), m_tick(std::move(tick)) {
    // The ticker is a child of the card and lives as long as it does. Ticking starts with the next
    // show event, so the cards fill in their first text themselves.
    card->installEventFilter(this);
}

bool CardTicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_card) {
        if (event->type() == QEvent::Show) {
            m_tick();
            arm();
        } else if (event->type() == QEvent::Hide && m_next) {
            m_next->cancel();
            m_next.reset();
        }
    }
    // The events are only observed; returning true would keep them from the card.
    return false;
}

void CardTicker::arm() {
    // A second show event without a hide between them would otherwise leave two chains of ticks
    // running.
    if (m_next) m_next->cancel();
    m_next = Clock::current().after(m_seconds, this, [this] {
        // The handle's work is running now, so it is dropped before arm() stores the next one. On
        // a card no longer visible the chain ends here, and the next show event starts it again.
        m_next.reset();
        if (!m_card->isVisible()) return;
        m_tick();
        arm();
    });
}

ClockCard::ClockCard(QWidget* parent)
    : Card(QStringLiteral("Clock"), QStringLiteral("clock.fill"), {}, Content::Fill, parent),
      m_time(new TextLine({}, 28, QFont::DemiBold, Look::primaryText(), this)),
      m_date(new TextLine({}, 11, QFont::Normal, Look::secondaryText(), this)) {
    m_time->setTabular(true);
    content()->addStretch(1);
    content()->addWidget(m_time);
    content()->addWidget(m_date);
    new CardTicker(this, 1, [this] { refresh(); });
    refresh();
}

QString ClockCard::timeText() const { return m_time->text(); }
QString ClockCard::dateText() const { return m_date->text(); }

void ClockCard::refresh() {
    const QDateTime at = now().toLocalTime();
    m_time->setText(DayFormat::shortTime(at));
    m_date->setText(DayFormat::format(at.date(), QString::fromLatin1(kSkeleton)));
}

WorldClockCard::WorldClockCard(QWidget* parent)
    : Card(QStringLiteral("World Clock"), QStringLiteral("globe"), {}, Content::Fill, parent), m_rows(new QVBoxLayout) {
    m_rows->setSpacing(6);
    content()->addStretch(1);
    content()->addLayout(m_rows);
    content()->addStretch(1);
    watchSettings(this, {QStringLiteral("worldClock.zones")}, [this] { rebuild(); });
    new CardTicker(this, 30, [this] { refresh(); });
    rebuild();
}

QString WorldClockCard::placeName(const QString& zone) {
    // "America/Argentina/Buenos_Aires" becomes "Buenos Aires", as only the last slash counts;
    // "UTC" has none and stays whole.
    const qsizetype slash = zone.lastIndexOf(QLatin1Char('/'));
    QString place = slash < 0 ? zone : zone.mid(slash + 1);
    return place.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QList<WorldClockCard::Row> WorldClockCard::rows(const QString& zones) {
    QList<Row> out;
    for (const QString& id : HomeCard::parse(zones)) {
        // An unknown identifier is skipped without a gap, while a zone listed twice gives two
        // rows.
        const QTimeZone zone(id.toUtf8());
        if (zone.isValid()) out.append({placeName(id), zone});
    }
    return out;
}

QStringList WorldClockCard::texts() const {
    QStringList out;
    for (const auto& [place, time] : m_lines) out << place->text() + QLatin1Char(' ') + time->text();
    return out;
}

void WorldClockCard::rebuild() {
    // The labels are children of the card, not of the row layouts, so deleting the layout items
    // alone would leave them on the card.
    for (auto& [place, time] : m_lines) {
        delete place;
        delete time;
    }
    m_lines.clear();
    m_zones.clear();
    while (QLayoutItem* item = m_rows->takeAt(0)) delete item;
    for (const Row& row :
         rows(Defaults::shared().stringOr(QStringLiteral("worldClock.zones"), QString::fromLatin1(kDefault)))) {
        auto* line = new QHBoxLayout;
        auto* place = new TextLine(row.place, 12, QFont::Normal, Look::primaryText(), this);
        auto* time = new TextLine({}, 12, QFont::Normal, Look::primaryText(), this);
        line->addWidget(place);
        line->addStretch(1);
        line->addWidget(time);
        m_rows->addLayout(line);
        // m_lines and m_zones grow together: refresh() uses one index for both, so they must keep
        // the same length and order.
        m_lines.append(std::pair(place, time));
        m_zones.append(row.zone);
    }
    refresh();
}

void WorldClockCard::refresh() {
    // Read once, so that all rows show the same instant: at 12:00 UTC the Asia/Tokyo row gets
    // 21:00.
    const QDateTime at = now();
    for (int i = 0; i < m_lines.size(); ++i) {
        // The zone's wall time, handed over as a local one so the locale's short style writes it.
        const QDateTime there = at.toTimeZone(m_zones[i]);
        m_lines[i].second->setText(DayFormat::shortTime(QDateTime(there.date(), there.time())));
    }
}
