#pragma once

#include "platform/files/Defaults.h"

#include <QString>

// The "showOn" setting: the name of the display that carries the island.
namespace ShowOn {
// Its value until the user picks a display. Unless a display carries this very name, the first
// display (the primary) is used.
inline QString mainDisplay() { return QStringLiteral("Main Display"); }
// The stored choice, mainDisplay() when none.
inline QString chosen() { return Defaults::shared().stringOr("showOn", mainDisplay()); }
} // namespace ShowOn
