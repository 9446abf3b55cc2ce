#include "tools/Palette.h"

namespace Palette {

void show() {}

} // namespace Palette
