#include "platform/x11/DesktopPicture.h"

namespace DesktopPicture {

std::optional<QString> current(const QString&) { return std::nullopt; }

bool set(const QString&, const QString&) { return false; }

} // namespace DesktopPicture
