#pragma once

// Names the song that is playing around the computer. Not built yet.
namespace SongID {
void identify();
} // namespace SongID
