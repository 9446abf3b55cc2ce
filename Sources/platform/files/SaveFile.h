#pragma once

#include <QByteArray>
#include <QString>

// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// beside the target, which replaces it only once every byte is written.
namespace SaveFile {

bool write(const QString& path, const QByteArray& bytes);
// The same, the file readable and writable by its owner only.
bool writePrivate(const QString& path, const QByteArray& bytes);

} // namespace SaveFile
