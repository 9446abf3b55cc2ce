#include "productivity/MeetingAlert.h"

namespace MeetingAlert {

void check() {}

} // namespace MeetingAlert
