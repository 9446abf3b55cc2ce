#pragma once

#include <QColor>
#include <QString>
#include <optional>

// What becomes of a colour sampled on screen: copied in the "colors.format" style, with a message.
// Not built yet.
namespace ColorPicker {
// Whether a picked colour goes anywhere. Until it does, nothing is offered for picking.
bool built();
QString name();
// The sampler's completion: the chosen colour, or none when the user cancelled.
void picked(std::optional<QColor> color);
} // namespace ColorPicker
