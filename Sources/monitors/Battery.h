#pragma once

#include "platform/LoadGeneration.h"
#include "platform/PowerSupply.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The internal battery and the power source, read from /sys/class/power_supply on a worker and
// published on the main thread. Without a system battery nothing is published and `available`
// stays false.
class Battery : public QObject {
    Q_OBJECT
public:
    // Charge level and whether external power is connected.
    struct Reading {
        int percent = 0;
        bool plugged = false;
        bool operator==(const Reading&) const = default;
    };

    static Battery& shared();
    // A model on another supply folder (tests).
    explicit Battery(QString root = PowerSupply::kRoot, QObject* parent = nullptr);

    // Published; `changed` follows any real change.
    bool available() const { return m_available; }
    int percent() const { return m_percent; }
    bool charging() const { return m_charging; }
    bool plugged() const { return m_plugged; }
    std::optional<int> minutesLeft() const { return m_minutesLeft; }
    std::optional<int> minutesToFull() const { return m_minutesToFull; }
    bool draining() const { return m_draining; }
    std::optional<int> health() const { return m_health; }
    std::optional<int> cycles() const { return m_cycles; }
    std::optional<double> temperature() const { return m_temperature; }
    // Not published: the charger's wattage where it reports one.
    std::optional<int> adapterWatts() const { return m_adapterWatts; }

    // Called after every poll but the first with the previous and the new reading.
    std::function<void(Reading previous, Reading current)> onChange;

    // Sounds and island messages for plugging, unplugging, low and full charge.
    void announce(Reading previous, Reading current);
    // Reads the power source on a worker and publishes what changed; returns at once.
    void poll();
    // Reads cycle count, health and temperature on a worker; a value the battery does not report
    // keeps what it was. Returns at once.
    void readHealth();
    // Appends the current level to the history kept under "battery.history".
    void recordSample();

    QString symbol() const { return symbol(m_percent, m_charging, m_plugged); }
    QColor tint() const { return tint(m_percent); }
    QString detail() const;

    static QString symbol(int percent, bool charging, bool plugged);
    // Green, or by level while "ui.colorCodedLevels" is on.
    static QColor tint(int percent);
    static QString detail(bool plugged, bool draining, bool charging, int percent, std::optional<int> adapterWatts,
                          std::optional<int> minutesLeft);

signals:
    void changed();

private:
    void apply(const PowerSupply::Reading& r);
    void applyHealth(const PowerSupply::Reading& r);

    QString m_root;
    LoadGeneration m_polls, m_healthReads;
    bool m_polling = false, m_pollAgain = false;
    bool m_first = true;
    bool m_available = false;
    int m_percent = 100;
    bool m_charging = false;
    bool m_plugged = false;
    std::optional<int> m_minutesLeft, m_minutesToFull;
    bool m_draining = false;
    std::optional<int> m_health, m_cycles;
    std::optional<double> m_temperature;
    std::optional<int> m_adapterWatts;
};
