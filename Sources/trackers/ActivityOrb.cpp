#include "trackers/ActivityOrb.h"

namespace ActivityOrb {

void sync() {}

} // namespace ActivityOrb
