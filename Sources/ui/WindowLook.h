#pragma once

#include <QColor>
#include <QPalette>

// The island's dark look for our ordinary windows (settings, editors, setup windows) and tooltips,
// whatever the desktop's colour scheme.
namespace WindowLook {

// Behind a window's content.
QColor background();
// The dark palette over a window colour.
QPalette palette(const QColor& window = background());
// Makes that palette the application's and the tooltips' own, so every window and tooltip of ours
// starts dark.
void useForApplication();

} // namespace WindowLook
