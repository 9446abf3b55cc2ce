#pragma once

#include "media_helper/PlayerProperties.h"

#include <optional>
#include <string>

namespace zorbel {

// The values of one stream line.
struct NowPlayingReport {
    long long pid = 0;
    bool playing = false;
    std::optional<std::string> title, artist, album;
    std::optional<std::string> identity, desktopEntry; // the player's own names
    std::optional<double> duration, elapsed, rate, timestamp;
    std::optional<std::string> artwork; // image file bytes
};

// The report for the chosen player (none: nothing plays). Artwork is left to the caller.
NowPlayingReport reportOf(const PlayerProperties* player, long long pid);

// Writes lines, sending artwork only when its bytes changed or the title did.
class LineComposer {
public:
    std::string compose(const NowPlayingReport& report);

private:
    std::optional<std::string> m_lastTitle;
    std::optional<std::string> m_lastArtwork;
};

} // namespace zorbel
