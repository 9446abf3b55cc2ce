#pragma once

#include "media_helper/PlayerProperties.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorbel {

// What a send process was asked to do, from ZORBEL_MEDIA_SEEK and ZORBEL_MEDIA_COMMAND.
struct SendRequest {
    std::optional<double> seekSeconds; // set when the variable is set; like atof, junk reads as 0
    std::optional<int> command;        // set when the variable is set; like atoi

    static SendRequest fromEnvironment(const char* seek, const char* command);
};

// The org.mpris.MediaPlayer2.Player method for a command number: 2 PlayPause, 4 Next, 5 Previous.
const char* mprisMethodFor(int command);

// How a seek reaches a player: SetPosition on the current track when the player can seek and
// names its track, else Seek by the distance from where it is now.
struct SeekPlan {
    enum class Kind { None, SetPosition, Seek } kind = Kind::None;
    std::string trackId;
    int64_t micros = 0; // target position for SetPosition, offset for Seek
};
SeekPlan planSeek(double targetSeconds, const PlayerProperties& player);

// Text to number the way atof/atoi read it, but never depending on the locale.
double readDouble(const char* text);
int readInt(const char* text);

} // namespace zorbel
