#pragma once

#include <QDBusConnection>
#include <QString>

// New notes in gnote through its remote control on the session bus. The bus starts gnote when it
// is installed but not running. Saving blocks on the bus: run it on a worker.
namespace Gnote {

inline constexpr auto kService = "org.gnome.Gnote";
inline constexpr int kTimeoutMs = 25000;

enum class Outcome { Saved, NotInstalled, Refused };

struct Saved {
    Outcome outcome = Outcome::Refused;
    QString uri; // the new note's, when saved
};

// The running gnote owns its name, or the bus can start it.
bool available(const QDBusConnection& bus);

// A new note's title: the first line of the trimmed text, at most 100 characters.
QString title(const QString& text);
// The note's whole text as gnote keeps it, its first line the title it was made with (which may
// carry a number when another note had the plain title).
QString contents(const QString& text, const QString& madeTitle);

// Makes a note of the trimmed text: a named note (numbered when the name is taken), then its
// contents. A blank text is refused.
Saved save(const QDBusConnection& bus, const QString& text, int timeoutMs = kTimeoutMs);

} // namespace Gnote
