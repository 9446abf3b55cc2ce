#include "lockscreen/LockScreen.h"

namespace LockScreen {

void start() {}

} // namespace LockScreen
