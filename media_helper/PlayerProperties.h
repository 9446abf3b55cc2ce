#pragma once

#include "media_helper/PlayerChoice.h"

#include <optional>
#include <string>
#include <vector>

namespace zorbel {

// What one player's org.mpris.MediaPlayer2.Player properties said, decoded from the bus but not
// yet interpreted. Lengths and positions stay in microseconds as MPRIS gives them.
struct PlayerProperties {
    std::string uniqueName;
    PlaybackStatus status = PlaybackStatus::Other;
    std::optional<std::string> title;
    std::optional<std::vector<std::string>> artists;
    std::optional<std::string> album;
    std::optional<std::string> artUrl;
    std::optional<std::string> trackId;
    std::optional<double> lengthMicros;
    std::optional<double> positionMicros;
    std::optional<double> rate;
    bool canSeek = false;
    // From the player's root interface: its own name ("mpv") and its desktop entry's id.
    std::optional<std::string> identity;
    std::optional<std::string> desktopEntry;
    // Wall-clock seconds since 1970 at which the position was read.
    double readAt = 0;
};

} // namespace zorbel
