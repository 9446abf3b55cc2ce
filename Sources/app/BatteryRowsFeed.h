#pragma once

#include "settings/BatteryRows.h"

class Battery;

// The Battery pane's rows over a battery model.
class BatteryRowsFeed : public BatteryFeed {
    Q_OBJECT
public:
    explicit BatteryRowsFeed(Battery& battery, QObject* parent = nullptr);

    QString statusLine() const override;
    std::optional<int> health() const override;
    std::optional<int> cycles() const override;
    std::optional<double> temperature() const override;
    QList<BatterySample> history() const override;
    void readHealth() override;

    // Registers "batteryStatus" and "batteryHistory" over the shared model.
    static void registerRows();

private:
    Battery& m_battery;
};
