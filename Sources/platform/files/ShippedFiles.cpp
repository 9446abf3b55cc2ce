/*
 * Builds candidate paths without checking that they exist; the caller tries them in order.
 */
#include "platform/files/ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace ShippedFiles {

QStringList candidates(const QString& programDir, const QString& name) {
    if (programDir.isEmpty() || name.isEmpty()) return {};
    const QDir dir(programDir);
    // For "/usr/bin" and "a.dat" this gives "/usr/bin/a.dat" and "/usr/lib/lumbra/a.dat".
    return {QDir::cleanPath(dir.filePath(name)),
            QDir::cleanPath(dir.filePath(QStringLiteral("../") + QLatin1String(kPrivateFolder) + '/' + name))};
}

QStringList candidates(const QString& name) { return candidates(QCoreApplication::applicationDirPath(), name); }

} // namespace ShippedFiles
