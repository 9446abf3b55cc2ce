/*
 * Shows today's cost and token count from the shared meter and follows it for as long as the card
 * lives. Figures come in one way only: the meter emits `changed`, and refresh reads today's totals
 * again and rewrites both lines.
 */
#include "agents/AIUsageCard.h"

#include "agents/AIUsage.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QShowEvent>
#include <QVBoxLayout>

AIUsageCard::AIUsageCard(AIUsage& ai, std::function<void()> headerAction, QWidget* parent)
    : Card(QStringLiteral("AI Usage"), QStringLiteral("sparkles"), std::move(headerAction), Content::Fill, parent),
      m_ai(ai), m_cost(new TextLine({}, 24, QFont::DemiBold, Look::primaryText(), this)),
      m_tokens(new TextLine({}, 11, QFont::Normal, Look::secondaryText(), this)) {
    m_cost->setTabular(true);
    content()->addStretch(1);
    content()->addWidget(m_cost);
    content()->addWidget(m_tokens);
    connect(&m_ai, &AIUsage::changed, this, &AIUsageCard::refresh);
    // Filled once by hand, since the signal only tells of later changes.
    refresh();
}

QString AIUsageCard::cost(double dollars) { return QString::asprintf("$%.2f", dollars); }

QString AIUsageCard::tokens(qint64 count) { return AIUsage::compact(count) + QStringLiteral(" tokens today"); }

QString AIUsageCard::costText() const { return m_cost->text(); }
QString AIUsageCard::tokensText() const { return m_tokens->text(); }

// A spontaneous show comes from the window system, such as a window restored from minimised, and
// asks for no scan.
void AIUsageCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    // Never waited for: the scan runs on the meter's own queue and publishes through `changed`.
    if (!event->spontaneous()) m_ai.refresh(false);
}

void AIUsageCard::refresh() {
    const AIUsage::Totals today = m_ai.claudeToday();
    m_cost->setText(cost(today.cost));
    m_tokens->setText(tokens(today.tokens));
}
