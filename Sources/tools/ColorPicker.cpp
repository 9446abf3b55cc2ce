#include "tools/ColorPicker.h"

namespace ColorPicker {
void picked(std::optional<QColor>) {}
} // namespace ColorPicker
