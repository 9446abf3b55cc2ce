#pragma once

class PointerMonitor;

// What knocks reach in other features: the actions that live there and the left presses of the
// global pointer monitor, which keep knocks that are really clicks from counting.
namespace KnockWiring {
void install(PointerMonitor& pointer);
// The Knock pane's live meter row over the shared detector.
void registerMeterRow();
} // namespace KnockWiring
