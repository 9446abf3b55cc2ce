#pragma once

#include "core/NotchModel.h"

#include <QString>
#include <functional>
#include <optional>

// Flashes the new desktop's name (or the full-screen application's) on the island when the
// window manager switches desktops, while "spaces.island" is on and there is more than one.
namespace SpaceIsland {

// What the rule reads about the desktops; handed in at launch.
struct Source {
    std::function<int()> count;       // the Spaces of the display under the pointer
    std::function<bool()> fullScreen; // the current one is a full-screen application's
    std::function<QString()> name;    // "Desktop 2"
    // The front application's name; called off the main thread (it asks the X server).
    std::function<std::optional<QString>()> frontmost;
};
void setSource(Source source);

// Follows the window manager's current desktop for the life of the process.
void start();
// One change: the rule, then the HUD 0.15 s later (when the window manager has settled).
void changed();

// The HUD for where the user now is.
HUD hud(bool fullScreen, const QString& spaceName, const std::optional<QString>& frontmost);

constexpr double kDelay = 0.15;
constexpr double kSeconds = 1.2;

} // namespace SpaceIsland
