#include "desktop/Breaks.h"

namespace Breaks {

void tick() {}

} // namespace Breaks
