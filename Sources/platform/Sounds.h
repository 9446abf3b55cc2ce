#pragma once

#include <QString>
#include <functional>
#include <optional>

// Named system sounds. The settings store the classic sound names ("Glass", "Sosumi"); each maps to
// an event of the freedesktop sound theme played through libcanberra. A stored name is only ever a
// key of that table, never a file path.
namespace Sounds {

// Plays the sound and returns at once; the sound system is reached on a worker thread. "None",
// unknown names and a missing sound server are silence; "Default" is "Tink". Names are exact.
void play(const QString& name);

// The theme event id a name plays, none for silence.
std::optional<QString> eventFor(const QString& name);

// Replaces the sound system (tests); it receives the event id on the calling thread. An empty
// function puts libcanberra back.
using Player = std::function<void(const QString& eventId)>;
void installPlayer(Player player);

} // namespace Sounds
