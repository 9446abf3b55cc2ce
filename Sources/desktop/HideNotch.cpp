#include "desktop/HideNotch.h"

namespace HideNotch {

void sync() {}

} // namespace HideNotch
