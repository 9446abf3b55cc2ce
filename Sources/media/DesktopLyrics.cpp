#include "media/DesktopLyrics.h"

namespace DesktopLyrics {

void sync() {}

} // namespace DesktopLyrics
