#pragma once

#include <QString>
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

// What plays a theme event; the system one reaches libcanberra on the sound thread.
class Player {
public:
    virtual ~Player() = default;
    // Runs on the thread that called play.
    virtual void play(const QString& eventId) = 0;
};
// Installs a player (not owned, tests); nullptr puts the system one back.
void install(Player* player);

} // namespace Sounds
