#pragma once

#include <QString>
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

// None without a system battery.
std::optional<Reading> read(const QString& root = kRoot);

} // namespace PowerSupply
