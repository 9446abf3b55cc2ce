#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class Defaults;
struct HUD;

// Break reminders: look away, stand up, drink water. Each counts the seconds of presence since it
// last fell due; time away or locked does not count, and five minutes away starts every count
// afresh. A reminder due during a focus mode, camera use or a call is dropped, not delayed.
namespace Breaks {

// What a tick reads and where a reminder goes. The missing ones read as present, unlocked, no focus,
// no camera, no call.
struct Inputs {
    std::function<std::optional<double>()> idleSeconds = {};
    std::function<bool()> locked = {};
    std::function<bool()> focus = {};
    std::function<bool()> camera = {};
    std::function<bool()> call = {};
    std::function<void(const QString& sound)> play = {};
    std::function<void(const HUD& hud, double seconds)> flash = {};
};

struct State {
    int awayFor = 0;
    QHash<QString, int> active; // reminder key → seconds counted since it last fell due
};

// Counted idleness above this is away; this many away ticks start every count afresh.
constexpr double kIdleLimit = 60;
constexpr int kResetAfter = 300;
constexpr int kShortestMinutes = 15;

// One second of the shared state with the inputs handed in (idle time, lock, sounds and the
// island are filled in by default; focus, camera and call come from the composition root).
void tick();
void setInputs(Inputs inputs);

// One second of `state`: at most one reminder shown.
void tick(State& state, const Inputs& inputs, const Defaults& defaults);

} // namespace Breaks
