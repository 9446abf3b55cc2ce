#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

// Picking a colour anywhere on screen and copying it in the "colors.format" style, with a message
// tinted in that colour. The picking itself (the frozen-screen overlay) is handed in by whoever
// owns it, so every caller here only says pick().
namespace ColorPicker {

// Gets the chosen colour, or none when the user cancelled.
using Completion = std::function<void(std::optional<QColor>)>;
// Shows a picker and calls the completion exactly once, on the main thread.
using Sampler = std::function<void(Completion)>;

// Installs the picker that pick() shows; an empty one takes it away.
void setSampler(Sampler sampler);
// Whether a picker is installed.
bool built();
QString name();

// Closes the island and lets the user pick one pixel; the colour is then copied. Main thread.
void pick();

// The copied text of an sRGB colour for a "colors.format" value: "RGB", "SwiftUI", "NSColor",
// "HSL", and hex for anything else.
QString text(const QColor& color, const QString& format);
// The picker's completion: copies the text and says so; a cancel touches nothing.
void picked(std::optional<QColor> color);

} // namespace ColorPicker
