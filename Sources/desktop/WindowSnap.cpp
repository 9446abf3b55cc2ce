#include "desktop/WindowSnap.h"

namespace WindowSnap {

void snap(Zone) {}

} // namespace WindowSnap
