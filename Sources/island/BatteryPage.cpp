/*
 * Fills three equally wide cards from a Battery and a Devices object. The constructor builds the
 * charge and health labels once, and sync rewrites their text in place, while syncDevices throws
 * its lines away and makes new ones. Both run at the end of construction and again on the changed
 * signal of their source.
 */
#include "island/BatteryPage.h"

#include "ui/Bar.h"
#include "ui/Card.h"
#include "ui/TextLine.h"

#include "monitors/Battery.h"
#include "monitors/Devices.h"
#include "platform/files/SettingsWatch.h"
#include "ui/Look.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

BatteryPage::BatteryPage(QWidget* parent) : BatteryPage(Battery::shared(), Devices::shared(), parent) {}

// Both sources are held by reference and must outlive the page. m_deviceList starts as null and is
// set once the devices card exists, so syncDevices can't run before that.
BatteryPage::BatteryPage(Battery& b, Devices& devices, QWidget* parent)
    : QWidget(parent), m_b(b), m_devices(devices),
      m_chargeCard(new Card(QStringLiteral("Battery"), b.symbol(), {}, Card::Content::Fill, this)),
      m_percent(new TextLine({}, 30, QFont::DemiBold, Qt::white, this)), m_bar(new Bar(0, Qt::green, 5, this)),
      m_detail(new TextLine({}, 11, QFont::Normal, Look::secondaryText(), this)), m_deviceList(nullptr) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The level sits at the bottom of the card.
    m_chargeCard->content()->addStretch(1);
    m_chargeCard->content()->addWidget(m_percent);
    m_chargeCard->content()->addWidget(m_bar);
    m_chargeCard->content()->addWidget(m_detail);
    layout->addWidget(m_chargeCard, 1);

    auto* health = new Card(QStringLiteral("Health"), QStringLiteral("heart.fill"), {}, Card::Content::Top, this);
    // The order of these labels fixes the indexes into m_healthValues that sync writes to: 0
    // Health, 1 Cycles, 2 Temperature, 3 Power. A row added or moved here has to be followed
    // there.
    for (const char* label : {"Health", "Cycles", "Temperature", "Power"}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(new TextLine(QLatin1String(label), 12, QFont::Normal, Look::secondaryText(), health));
        row->addStretch(1);
        auto* value = new TextLine({}, 12, QFont::Normal, Qt::white, health);
        value->setAlignment(Qt::AlignRight);
        row->addWidget(value);
        health->content()->addLayout(row);
        m_healthValues << value;
    }

    auto* devicesCard = new Card(QStringLiteral("Devices"), QStringLiteral("airpods"), {}, Card::Content::Top, this);
    m_deviceList = devicesCard->content();

    layout->addWidget(health, 1);
    layout->addWidget(devicesCard, 1);

    // The first fill has to wait until the cards are built, since sync writes to four health
    // values and syncDevices adds to the devices card's layout.
    sync();
    syncDevices();
    connect(&m_b, &Battery::changed, this, &BatteryPage::sync);
    connect(&m_devices, &Devices::changed, this, &BatteryPage::syncDevices);
    // This setting can change without a new battery reading, so it runs sync by itself, which asks
    // tint() for the bar's colour again.
    watchSettings(this, {QStringLiteral("ui.colorCodedLevels")}, [this] { sync(); });
}

// The charger is checked first, so a wattage without a charger is ignored: false with 96 still
// gives "Battery".
QString BatteryPage::powerText(bool plugged, std::optional<int> adapterWatts) {
    if (!plugged) return QStringLiteral("Battery");
    return adapterWatts ? QStringLiteral("%1 W adapter").arg(*adapterWatts) : QStringLiteral("Adapter");
}

void BatteryPage::sync() {
    m_chargeCard->setIcon(m_b.symbol());
    if (m_b.available()) {
        m_percent->setText(QString::number(m_b.percent()) + '%');
        // The percentage becomes a fraction for the bar: 57 gives 0.57.
        m_bar->setValue(m_b.percent() / 100.0);
        m_bar->setColor(m_b.tint());
        m_detail->setText(m_b.detail());
    } else {
        m_percent->setText(QStringLiteral("—"));
        m_bar->setValue(0);
        m_detail->setText(QStringLiteral("No battery found"));
    }
    // The health figures are optional one by one, so a battery that reports cycles but no
    // temperature shows a dash in just that row.
    const auto dash = [](const std::optional<QString>& s) { return s.value_or(QStringLiteral("—")); };
    const auto health = m_b.health(), cycles = m_b.cycles();
    const auto temperature = m_b.temperature();
    m_healthValues[0]->setText(dash(health ? std::optional(QString::number(*health) + '%') : std::nullopt));
    m_healthValues[1]->setText(dash(cycles ? std::optional(QString::number(*cycles)) : std::nullopt));
    // Always Celsius here, whatever the statistics unit is.
    m_healthValues[2]->setText(
        dash(temperature ? std::optional(QString::asprintf("%.1f°C", *temperature)) : std::nullopt));
    // plugged() has no empty state of its own, so the battery's availability decides between a
    // text and the dash.
    m_healthValues[3]->setText(m_b.available() ? powerText(m_b.plugged(), m_b.adapterWatts()) : QStringLiteral("—"));
}

void BatteryPage::syncDevices() {
    // Deleting a widget also takes it out of its layout, so m_deviceList needs no clean-up. The
    // list is cleared at once because its pointers are now dangling.
    qDeleteAll(m_deviceLines);
    m_deviceLines.clear();
    const QStringList names = m_devices.connected();
    if (names.isEmpty()) {
        const QString text = m_devices.available() ? QStringLiteral("No Bluetooth devices connected")
                                                   : QStringLiteral("Bluetooth is unavailable");
        // With no names the loop below adds nothing, so this note is the card's one line.
        m_deviceLines << new TextLine(text, 11, QFont::Normal, Look::secondaryText(), this);
    }
    for (const QString& name : names) m_deviceLines << new TextLine(name, 12, QFont::Normal, Qt::white, this);
    for (TextLine* line : m_deviceLines) m_deviceList->addWidget(line);
}

QString BatteryPage::percentText() const { return m_percent->text(); }

QString BatteryPage::detailText() const { return m_detail->text(); }

QStringList BatteryPage::healthValues() const {
    QStringList out;
    for (const TextLine* v : m_healthValues) out << v->text();
    return out;
}

QStringList BatteryPage::deviceLines() const {
    QStringList out;
    for (const TextLine* v : m_deviceLines) out << v->text();
    return out;
}

// No label is set here: new figures reach the cards through the sources' changed signals, and
// until then the last ones stay.
void BatteryPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_b.readHealth();
    m_devices.refresh();
}
