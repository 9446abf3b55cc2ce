/*
 * Reads short kernel text files and lists numbered folders, reporting failure as an empty result
 * or no value instead of an error.
 */
#include "platform/system/SysFiles.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace SysFiles {

QByteArray read(const QString& path, qint64 limit) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(limit);
}

std::optional<double> number(const QString& path) {
    bool ok = false;
    const double v = read(path, 64).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QStringList numbered(const QDir& dir, const QString& prefix) {
    QStringList names = dir.entryList({prefix + '*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        // A rest that is no number counts as 0, so card0-HDMI-A-1 sorts among the first; callers
        // filter such names.
        return a.mid(prefix.size()).toInt() < b.mid(prefix.size()).toInt();
    });
    return names;
}

} // namespace SysFiles
