#include "desktop/KeyWatcher.h"

namespace KeyWatcher {

void sync() {}

} // namespace KeyWatcher
