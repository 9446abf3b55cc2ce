#pragma once

#include <QColor>
#include <functional>
#include <optional>

// Picking one pixel anywhere on the screens: a frozen full-screen overlay, a click picks, Escape
// cancels. The completion gets the colour, or none when cancelled.
namespace ColorSampler {
void show(std::function<void(std::optional<QColor>)> completion);
} // namespace ColorSampler
