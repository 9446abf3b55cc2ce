#pragma once

// Blacks out the top of the wallpaper so the notch disappears. Displays here have no notch to
// hide, and nothing is changed yet.
namespace HideNotch {
// Sets or restores the wallpaper copy per "hideNotch".
void sync();
} // namespace HideNotch
