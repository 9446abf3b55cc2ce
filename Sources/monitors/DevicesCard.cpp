/*
 * Shows one text line per connected device name and rebuilds all of them whenever the model
 * signals a change. Coming on screen only starts a query, so the card keeps its old lines until an
 * answer that differs arrives.
 */
#include "monitors/DevicesCard.h"

#include "monitors/Devices.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QShowEvent>
#include <QVBoxLayout>

DevicesCard::DevicesCard(Devices& devices, QWidget* parent)
    : Card(QStringLiteral("Devices"), QStringLiteral("dot.radiowaves.left.and.right"), {}, Content::Top, parent),
      m_devices(devices), m_list(new QVBoxLayout) {
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(Card::kSpacing);
    content()->addLayout(m_list);
    connect(&m_devices, &Devices::changed, this, &DevicesCard::refresh);
    refresh();
}

QStringList DevicesCard::lines() const {
    QStringList out;
    for (const TextLine* l : m_lines) out << l->text();
    return out;
}

void DevicesCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    if (!event->spontaneous()) m_devices.refresh();
}

void DevicesCard::refresh() {
    // Deleting a widget also takes it out of its layout, so m_list keeps no stale entries.
    qDeleteAll(m_lines);
    m_lines.clear();
    const QStringList names = m_devices.connected();
    if (names.isEmpty()) {
        m_lines << new TextLine(QStringLiteral("Nothing connected"), 11, QFont::Normal, Look::secondaryText(), this);
    } else {
        for (const QString& name : names) m_lines << new TextLine(name, 12, QFont::Normal, Look::primaryText(), this);
    }
    for (TextLine* l : m_lines) {
        m_list->addWidget(l);
        // A child created under a visible parent starts hidden.
        if (isVisible()) l->show();
    }
}
