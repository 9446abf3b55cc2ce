/*
 * Passes a Battery model's readings and change signal through to the settings rows, keeping no
 * values of its own. registerRows() stores two factories, and each call of one builds a fresh feed
 * and a row on top of it.
 */
#include "app/BatteryRowsFeed.h"

#include "monitors/Battery.h"
#include "settings/DynamicRows.h"

BatteryRowsFeed::BatteryRowsFeed(Battery& battery, QObject* parent) : BatteryFeed(parent), m_battery(battery) {
    // Signal to signal: a change in the model is re-emitted as the feed's own, so rows need to
    // know only BatteryFeed.
    connect(&m_battery, &Battery::changed, this, &BatteryFeed::changed);
}

// A computer without a battery has no battery status to read out.
QString BatteryRowsFeed::statusLine() const {
    return m_battery.available() ? m_battery.statusLine() : QStringLiteral("No battery found");
}
std::optional<int> BatteryRowsFeed::health() const { return m_battery.health(); }
std::optional<int> BatteryRowsFeed::cycles() const { return m_battery.cycles(); }
std::optional<double> BatteryRowsFeed::temperature() const { return m_battery.temperature(); }
QList<BatterySample> BatteryRowsFeed::history() const { return m_battery.history(); }
void BatteryRowsFeed::readHealth() { m_battery.readHealth(); }

void BatteryRowsFeed::registerRows() {
    // Each row keeps its own feed, so it goes with the row.
    DynamicRows::add(QStringLiteral("batteryStatus"), [](QWidget* parent) {
        auto* feed = new BatteryRowsFeed(Battery::shared());
        auto* rows = new BatteryStatusRows(*feed, parent);
        // The row's constructor needs the feed first, so the feed starts without a parent and is
        // adopted afterwards. QObject deletes children after the row's own destructor body has
        // run, so the reference holds until then.
        feed->setParent(rows);
        return static_cast<QWidget*>(rows);
    });
    DynamicRows::add(QStringLiteral("batteryHistory"), [](QWidget* parent) {
        auto* feed = new BatteryRowsFeed(Battery::shared());
        auto* row = new BatteryHistoryRow(*feed, parent);
        feed->setParent(row);
        return static_cast<QWidget*>(row);
    });
}
