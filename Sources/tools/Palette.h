#pragma once

// The command palette: a floating search over the program's actions. Not built yet.
namespace Palette {
// Closes the palette when it is open, otherwise opens it.
void show();
} // namespace Palette
