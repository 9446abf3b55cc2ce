#include "monitors/BatteryWatch.h"

namespace BatteryWatch {

void minute() {}

} // namespace BatteryWatch
