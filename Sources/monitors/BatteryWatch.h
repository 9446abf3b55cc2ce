#pragma once

// The once-a-minute battery checks: drain warnings, low accessory batteries and the battery status
// item. Nothing to check until the battery is read.
namespace BatteryWatch {
void minute();
} // namespace BatteryWatch
