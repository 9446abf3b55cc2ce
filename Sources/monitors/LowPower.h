#pragma once

// The system's power-saving mode, mirrored in "battery.lowPowerMode". No power-profile service is
// connected yet, so the setting is neither read from nor applied to the system.
namespace LowPower {
// Copies the system's state into the setting and follows its changes.
void start();
// Switches the system to the setting's state when they differ.
void sync();
} // namespace LowPower
