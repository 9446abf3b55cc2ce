#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

enum class PlaybackStatus { Playing, Paused, Other };

PlaybackStatus playbackStatusFrom(std::string_view mprisStatus);

struct PlayerCandidate {
    std::string uniqueName; // the player's bus connection, ":1.42"
    PlaybackStatus status = PlaybackStatus::Other;
};

// The "now playing" player: playing before paused before the rest, ties to the newest connection.
// Stateless, so the stream and a send agree on the same bus state.
std::optional<size_t> choosePlayer(const std::vector<PlayerCandidate>& players);

// True when connection a came onto the bus after b (unique names count upwards).
bool newerConnection(std::string_view a, std::string_view b);

} // namespace zorbel
