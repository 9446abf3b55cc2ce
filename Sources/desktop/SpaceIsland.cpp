#include "desktop/SpaceIsland.h"

namespace SpaceIsland {

void start() {}

} // namespace SpaceIsland
