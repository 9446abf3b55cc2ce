#include "tools/ColorPicker.h"

namespace ColorPicker {
bool built() { return false; }
QString name() { return QStringLiteral("Color Picker"); }
void picked(std::optional<QColor>) {}
} // namespace ColorPicker
