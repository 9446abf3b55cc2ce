#pragma once

#include <QList>
#include <QString>

// Zip archives written in process (libzip, in a module opened with the first archive).
namespace ZipArchive {

// One entry: its name inside the archive and the file or folder on disk.
struct Entry {
    QString name;
    QString path;
    bool folder = false;
};

// Writes a new archive of the entries at `file`, replacing whatever is there (blocking: call it on
// a worker). False when any entry or the archive could not be written, or the zip module is
// missing; the caller removes what may be left of the file.
bool write(const QString& file, const QList<Entry>& entries);

} // namespace ZipArchive
