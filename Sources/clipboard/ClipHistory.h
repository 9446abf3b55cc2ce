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
// spoils the whole file). An image file name that is not an upper-case UUID and ".png" is dropped
// (the clip stays, without an image), so a tampered file never points outside the folder.
std::optional<QList<Clip>> decode(const QByteArray& json);
// Reads and decodes the file; none when it is missing, unreadable or malformed. Reads the disk.
std::optional<QList<Clip>> read();
// The compact JSON array of the clips, in list order; absent fields are left out.
QByteArray encode(const QList<Clip>& clips);
// Replaces the file at once (a crash or a full disk never leaves half a file), readable by the
// user only; false, with the reason in `why`, when the old file had to stay.
bool write(const QList<Clip>& clips, QString* why = nullptr);
// Deletes the file; false when there was none or it could not go.
bool remove();

enum class Load { Missing, Loaded, Unreadable, SetAside };
struct Loaded {
    Load result = Load::Missing;
    QList<Clip> clips;
};
// The start-up read: a file that is there but does not decode is moved aside as
// "history.json.bad" (replacing an older one), so the next save cannot destroy what it held.
Loaded load();

// The name a captured image gets: a fresh upper-case UUID and ".png".
QString newImageFile();
bool isImageFileName(const QString& name);
// The image file's path in the folder; empty for a name that is not an image file name.
QString imagePath(const QString& name);
// Writes PNG bytes under the name, readable by the user only. Disk work: off the main thread.
bool writeImage(const QString& name, const QByteArray& png);
// Deletes the image file; false when it was not there.
bool removeImage(const QString& name);
} // namespace ClipHistory
