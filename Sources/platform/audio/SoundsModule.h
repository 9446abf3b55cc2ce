#pragma once

// The entry points of the sound theme's module (libcanberra), loaded at the first sound through
// EngineModule.
struct SoundsTable {
    static constexpr int kVersion = 1;
    // Plays the theme event; silence when there is no sound server (tried again with the next
    // sound). Called on the one sound thread only.
    void (*play)(const char* eventId);
};
