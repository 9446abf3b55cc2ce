#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The power supplies the kernel lists under /sys/class/power_supply: the first system battery
// (peripheral batteries of mice and headsets are left out) and the chargers beside it. Reads block
// on sysfs, so they run on a worker.
namespace PowerSupply {

inline const QString kRoot = QStringLiteral("/sys/class/power_supply");

struct Reading {
    int percent = 0;
    bool charging = false; // the battery is taking charge
    bool plugged = false;  // a charger is online
    bool draining = false; // a charger is online but the battery discharges
    std::optional<int> minutesLeft;
    std::optional<int> minutesToFull;
    std::optional<int> adapterWatts; // only where the charger reports its limits (USB Power Delivery)
    std::optional<int> cycles;
    std::optional<int> health;         // full charge over design capacity, percent, at most 100
    std::optional<double> temperature; // °C
    bool operator==(const Reading&) const = default;
};

// The same supplies as the two tables the battery model's rules are written against, in their
// units: the power source ("Current Capacity", "Power Source State" of "AC Power" or "Battery
// Power", "Is Charging", "Time to Empty" and "Time to Full Charge" in minutes, each only when
// known) and the battery's own report ("Amperage" in signed mA, negative while discharging;
// "RemainingCapacity", "FullChargeCapacity", "NominalChargeCapacity" and "DesignCapacity" in mAh;
// "CycleCount"; "Temperature" in hundredths of a degree; "AdapterDetails" with "Watts").
struct Sources {
    Reading reading;
    QVariantMap description;
    QVariantMap smart;
};

// None without a system battery.
std::optional<Reading> read(const QString& root = kRoot);
std::optional<Sources> readSources(const QString& root = kRoot);

} // namespace PowerSupply
