#include "media/HardwareCheck.h"

namespace HardwareCheck {

QString report() { return QStringLiteral("Hardware check is not available yet.\n"); }

} // namespace HardwareCheck
