#include "tools/ScrollShot.h"

namespace ScrollShot {
void start() {}
} // namespace ScrollShot
