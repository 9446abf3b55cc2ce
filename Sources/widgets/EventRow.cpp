/*
 * Shows one agenda event as a painted colour bar beside two lines of text. The constructor takes
 * everything it needs from the event, and painting later uses only the stored colour and bar
 * height, so a changed event needs a new row.
 */
#include "widgets/EventRow.h"

#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// An event without a title is listed as "Event", and an empty rule leaves the second line blank
// instead of being called.
EventRow::EventRow(const AgendaFeed::Event& event, int spacing, int barHeight, const TimeRule& rule, QWidget* parent)
    : QWidget(parent), m_id(event.id), m_color(barColor(event)), m_barHeight(barHeight),
      m_title(new TextLine(event.title.isEmpty() ? QStringLiteral("Event") : event.title, 12, QFont::DemiBold,
                           Look::primaryText(), this)),
      m_time(new TextLine(rule ? rule(event) : QString(), 11, QFont::Normal, Look::secondaryText(), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // The bar is painted; this keeps its place.
    row->addSpacing(int(kBarWidth));
    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(0);
    text->addWidget(m_title);
    text->addWidget(m_time);
    row->addLayout(text, 1);
    row->setAlignment(text, Qt::AlignVCenter);
    // Keeps room for the whole bar even where the text is lower.
    setMinimumHeight(barHeight);
}

QColor EventRow::barColor(const AgendaFeed::Event& event) {
    return event.color.isValid() ? event.color : Look::named(NamedColor::Gray);
}

QString EventRow::titleText() const { return m_title->text(); }
QString EventRow::timeText() const { return m_time->text(); }

// Centres the bar vertically: a row 40 high with a bar of 30 starts it at y 5.
QRectF EventRow::barRect() const { return {0, (height() - m_barHeight) / 2.0, kBarWidth, double(m_barHeight)}; }

void EventRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(barRect(), kBarRadius, kBarRadius);
}
