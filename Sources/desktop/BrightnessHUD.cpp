#include "desktop/BrightnessHUD.h"

namespace BrightnessHUD {

void sync() {}

} // namespace BrightnessHUD
