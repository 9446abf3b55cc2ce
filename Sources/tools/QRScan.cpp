#include "tools/QRScan.h"

namespace QRScan {
void scan() {}
} // namespace QRScan
