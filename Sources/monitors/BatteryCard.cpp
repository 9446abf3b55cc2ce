/*
 * Keeps the home card in step with the battery model: refresh() rewrites symbol, percent, bar and
 * detail from the model's getters. It runs once in the constructor, then whenever the model emits
 * changed or the colour setting changes, since that setting alters the tint without a new reading.
 */
#include "monitors/BatteryCard.h"

#include "monitors/Battery.h"
#include "platform/files/SettingsWatch.h"
#include "ui/Bar.h"
#include "ui/Look.h"
#include "ui/TextLine.h"

#include <QVBoxLayout>

// The model is held by reference and must outlive the card.
BatteryCard::BatteryCard(Battery& b, std::function<void()> headerAction, QWidget* parent)
    : Card(QStringLiteral("Battery"), b.symbol(), std::move(headerAction), Content::Fill, parent), m_b(b),
      m_percent(new TextLine({}, 26, QFont::DemiBold, Look::primaryText(), this)),
      m_bar(new Bar(0, Look::named(NamedColor::Green), 5, this)),
      m_detail(new TextLine({}, 11, QFont::Normal, Look::secondaryText(), this)) {
    m_percent->setTabular(true);
    content()->addStretch(1);
    content()->addWidget(m_percent);
    content()->addWidget(m_bar);
    content()->addWidget(m_detail);
    connect(&m_b, &Battery::changed, this, &BatteryCard::refresh);
    watchSettings(this, {QStringLiteral("ui.colorCodedLevels")}, [this] { refresh(); });
    // Fills the empty lines at once, as changed comes only with the next real change.
    refresh();
}

QString BatteryCard::percentText() const { return m_percent->text(); }
QString BatteryCard::detailText() const { return m_detail->text(); }

void BatteryCard::refresh() {
    // A desktop has no battery: the model's starting 100 % is no reading to show.
    if (!m_b.available()) {
        setIcon(QStringLiteral("battery.0percent"));
        m_percent->setText(QStringLiteral("—"));
        m_bar->setValue(0);
        m_detail->setText(QStringLiteral("No battery found"));
        return;
    }
    setIcon(m_b.symbol());
    m_percent->setText(QString::number(m_b.percent()) + QLatin1Char('%'));
    // The bar takes a fraction: 45 % becomes 0.45.
    m_bar->setValue(m_b.percent() / 100.0);
    m_bar->setColor(Battery::tint(m_b.percent()));
    m_detail->setText(m_b.detail());
}
