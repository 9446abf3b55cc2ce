#pragma once

#include <QString>

namespace Links {
// Opens a link: a system settings link in the desktop's own settings panel (or, where the desktop
// has none for it, a short island message saying so), anything else with the desktop's handler
// for its scheme. Text that is not a valid URL opens nothing.
void open(const QString& url);
} // namespace Links
