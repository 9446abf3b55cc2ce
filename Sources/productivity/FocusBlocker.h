#pragma once

// Hides the applications listed in "focus.blockedApps" while a focus timer runs. Application
// activation is not followed yet, so nothing is hidden.
namespace FocusBlocker {
void start();
} // namespace FocusBlocker
