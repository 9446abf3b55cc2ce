#pragma once

// The floating panel that shows the sung lyric line on the desktop. Not built yet: nothing shows.
namespace DesktopLyrics {
// Shows or closes the panel per "lyrics.desktop" and "lyrics.enabled".
void sync();
} // namespace DesktopLyrics
