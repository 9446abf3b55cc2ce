#pragma once

// Trackpad feedback for buttons, tab switches, hover and slider steps.
namespace Haptic {
// One tap in the pattern of "haptics.strength", while "haptics" is on.
void tap();
// A slider's position as a fraction 0...1, on every change: taps once per tenth crossed.
void step(double value);
// The last slider tenth that tapped, shared by every slider; −1 before the first.
int lastStep();
void resetLastStep();
} // namespace Haptic
