#include "clipboard/ClipboardClear.h"

namespace ClipboardClear {

void start() {}

void tick() {}

} // namespace ClipboardClear
