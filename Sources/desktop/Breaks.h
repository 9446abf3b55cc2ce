#pragma once

// Break reminders: look away, stand up, drink water. Not built yet: none are shown.
namespace Breaks {
void tick();
} // namespace Breaks
