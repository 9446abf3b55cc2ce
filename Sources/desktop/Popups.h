#pragma once

#include <functional>

// The quiet rule: popups hold back while a focus mode is on and "hud.quietDuringFocus" asks for it.
namespace Popups {

bool quiet();
// How a focus mode is known to be on; until it is handed in none is.
void setFocusActive(std::function<bool()> active);

} // namespace Popups
