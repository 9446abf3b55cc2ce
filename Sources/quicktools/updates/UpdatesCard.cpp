/*
 * Shows the number of pending package updates as one large figure. The card keeps no count of its
 * own: each `changed` signal makes it reread the shared update object, and showing the card may
 * start a check whose result arrives by that same signal.
 */
#include "quicktools/updates/UpdatesCard.h"

#include "quicktools/updates/Updates.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QShowEvent>
#include <QVBoxLayout>

UpdatesCard::UpdatesCard(Updates& u, std::function<void()> headerAction, QWidget* parent)
    : Card(QStringLiteral("Apps & Updates"), QStringLiteral("arrow.down.circle.fill"), std::move(headerAction),
           Content::Fill, parent),
      m_u(u), m_count(new TextLine({}, 26, QFont::DemiBold, Look::primaryText(), this)) {
    m_count->setTabular(true);
    content()->addStretch(1);
    content()->addWidget(m_count);
    content()->addWidget(
        new TextLine(QStringLiteral("updates waiting"), 11, QFont::Normal, Look::secondaryText(), this));
    connect(&m_u, &Updates::changed, this, &UpdatesCard::refresh);
    refresh();
}

QString UpdatesCard::countText() const { return m_count->text(); }

void UpdatesCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    // Returns at once; the answer comes back through `changed`.
    if (!event->spontaneous()) m_u.checkIfStale();
}

void UpdatesCard::refresh() {
    // The ellipsis takes precedence over the list, so a count left from the previous check isn't
    // shown as current.
    m_count->setText(m_u.checking() ? QStringLiteral("…") : QString::number(m_u.items().size()));
}
