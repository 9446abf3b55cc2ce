#include "monitors/LowPower.h"

namespace LowPower {

void start() {}

void sync() {}

} // namespace LowPower
