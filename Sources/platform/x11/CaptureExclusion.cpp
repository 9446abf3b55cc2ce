#include "platform/x11/CaptureExclusion.h"

namespace CaptureExclusion {

bool available() { return false; }

bool apply(QWidget*, bool excluded) { return !excluded; }

} // namespace CaptureExclusion
