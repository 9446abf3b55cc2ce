#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads of files that come from the user's folders, which anyone with the folder may have made
// anything: only a regular file is read (a link to one is fine), never a device or a pipe, and
// never more than the limit its kind allows. The open cannot wait on a pipe, and nothing is
// read from a file that is refused.
namespace ReadFile {

enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable, NotTrusted };

// Whose files are read: anyone's the user can read, or only the user's own that nobody else may
// change (not group- or world-writable), for files whose contents decide what the program does.
enum class Trust { Any, OwnerOnly };

struct Result {
    Status status = Status::Missing;
    QByteArray bytes;
    bool ok() const { return status == Status::Read; }
};

Result read(const QString& path, qint64 maxBytes, Trust trust = Trust::Any);

// The bytes, or nothing when the file is missing, refused or unreadable.
inline QByteArray bytes(const QString& path, qint64 maxBytes) { return read(path, maxBytes).bytes; }

// For a file read as it streams (a log, a transcript): `file` is opened on the checked file,
// which held at most `maxBytes` when it was opened (the file then has no name of its own).
// False, with the reason, when refused.
bool open(QFile& file, const QString& path, qint64 maxBytes, Status* status = nullptr);

// What a refusal means, for a message.
QString describe(Status status);

// Limits fitting each kind of file the program keeps or reads.
inline constexpr qint64 kSmallRecord = 1 << 20;  // a settings-side record, a list, a small table
inline constexpr qint64 kHistory = 256ll << 20;  // a history the program keeps (hundreds of clips)
inline constexpr qint64 kCalendar = 32ll << 20;  // one calendar file
inline constexpr qint64 kImage = 64ll << 20;     // one picture
inline constexpr qint64 kTranscript = 1ll << 30; // a coding agent's transcript, read as it streams

} // namespace ReadFile
