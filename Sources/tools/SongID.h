#pragma once

#include "platform/files/ShortcutScripts.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Names the song playing around the computer through one of the user's own Shortcuts (Linux has
// no recogniser of its own): the first whose name speaks of songs, run with an output file that it
// writes the answer into.
namespace SongID {

// The Shortcuts it uses, handed over by the application (the Shortcuts runner).
struct Shortcuts {
    // Lists the names, then calls back on the main thread.
    std::function<void(std::function<void(const QStringList&)>)> list;
    // Runs one with an output file and hands back what it wrote, on the main thread.
    std::function<void(const QString& name, int timeoutMs, std::function<void(const ShortcutScripts::Output&)>)> run;
};
void install(Shortcuts shortcuts);

// A Shortcut that never ends is stopped here, so a second try is possible.
constexpr int kTimeoutMs = 60 * 1000;
// Another limit (tests).
void setTimeoutMs(int ms);
// The music catalogue searched for the answer when "songID.host" holds no web address.
inline constexpr const char* kDefaultHost = "https://music.apple.com";

// An identification is under way; further requests are ignored meanwhile.
bool running();
// Main thread; returns at once and reports on the island.
void identify();

// The first name, in list order, containing "shazam", "song" or "recogni" in any case.
std::optional<QString> choose(const QStringList& names);
// The catalogue's search page for the text on the given site (an http or https address; anything
// else is the default one).
QUrl searchLink(const QString& text, const QString& host);

} // namespace SongID
