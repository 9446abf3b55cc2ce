#pragma once

#include "clipboard/Clip.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The saved clipboard history: "history.json" in the clipboard's folder, a JSON array of clips.
namespace ClipHistory {
// The clipboard's folder, the support subfolder "Clips" (created on demand).
QString dir();
QString file();
// The clips of a history file; none when it is not an array of well-formed clips (one bad entry
// spoils the whole file).
std::optional<QList<Clip>> decode(const QByteArray& json);
// Reads and decodes the file; none when it is missing, unreadable or malformed. Reads the disk.
std::optional<QList<Clip>> read();
} // namespace ClipHistory
