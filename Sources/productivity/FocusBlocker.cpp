#include "productivity/FocusBlocker.h"

namespace FocusBlocker {

void start() {}

} // namespace FocusBlocker
