#include "trackers/FocusCard.h"

#include "core/NamedColor.h"
#include "trackers/FocusModes.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QVBoxLayout>

FocusCard::FocusCard(FocusModes& modes, std::function<void()> open, QWidget* parent)
    : Card(QStringLiteral("Focus"), QStringLiteral("moon.fill"), std::move(open), Content::Fill, parent),
      m_modes(modes) {
    content()->addStretch(1);
    m_modeLine = new TextLine(QString(), 16, QFont::DemiBold, NamedColors::color(NamedColor::Purple), this);
    m_noneLine = new TextLine(QStringLiteral("No Focus on"), 14, QFont::DemiBold, Qt::white, this);
    m_detail = new TextLine(QString(), 11, QFont::Normal, Look::secondaryText(), this);
    content()->addWidget(m_modeLine);
    content()->addWidget(m_noneLine);
    content()->addWidget(m_detail);
    connect(&m_modes, &FocusModes::activeChanged, this, &FocusCard::sync);
    connect(&m_modes, &FocusModes::modesChanged, this, &FocusCard::sync);
    sync();
}

TextLine* FocusCard::headline() const { return m_modeLine->isVisibleTo(this) ? m_modeLine : m_noneLine; }

void FocusCard::sync() {
    const auto mode = m_modes.activeMode();
    if (mode) {
        m_modeLine->setSymbol(mode->symbol);
        m_modeLine->setText(mode->name);
    }
    m_modeLine->setVisible(bool(mode));
    m_noneLine->setVisible(!mode);
    m_detail->setText(mode ? QStringLiteral("Notifications are being held")
                           : QStringLiteral("Everything comes through"));
}
