#include "platform/ShortcutScripts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace ShortcutScripts {

QString folder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    const QString path = config + QStringLiteral("/Lumbra/Shortcuts");
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(config + QStringLiteral("/Lumbra"));
        ::mkdir(QFile::encodeName(path).constData(), 0700);
    }
    return path;
}

bool plainName(const QString& name) {
    return !name.isEmpty() && !name.startsWith('.') && !name.contains('/') && !name.contains(QChar(0));
}

std::optional<QString> resolve(const QString& folder, const QString& name) {
    if (!plainName(name)) return std::nullopt;
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty()) return std::nullopt;
    const QString target = QFileInfo(base + '/' + name).canonicalFilePath();
    if (target.isEmpty() || QFileInfo(target).path() != base) return std::nullopt;
    struct stat st {};
    const QByteArray native = QFile::encodeName(target);
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (::access(native.constData(), X_OK) != 0) return std::nullopt;
    return target;
}

QStringList list(const QString& folder) {
    QStringList out;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : entries)
        if (resolve(folder, name)) out << name;
    out.sort();
    return out;
}

} // namespace ShortcutScripts
