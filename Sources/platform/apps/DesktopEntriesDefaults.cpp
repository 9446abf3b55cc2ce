// The desktop's chosen applications per MIME type (the XDG MIME applications lists) and entries
// read by path.
#include "platform/apps/DesktopEntries.h"

#include "platform/files/ReadFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DesktopEntries {

std::optional<Entry> read(const QString& path) {
    if (!path.endsWith(QLatin1String(".desktop"))) return std::nullopt;
    const ReadFile::Result f = ReadFile::read(path, ReadFile::kSmallRecord);
    if (!f.ok()) return std::nullopt;
    // Only the last suffix is cut: "org.gnome.Calculator.desktop" gives the id
    // "org.gnome.Calculator".
    return parse(QFileInfo(path).completeBaseName(), path, f.bytes);
}

QStringList mimeappsFiles() {
    QStringList desktops;
    // "ubuntu:GNOME" gives "ubuntu-mimeapps.list" and "gnome-mimeapps.list", which rank in that
    // order before the plain name.
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        desktops << d.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");

    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome)) configHome = QDir::homePath() + "/.config";
    QStringList configs{configHome};
    QString configDirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (configDirs.isEmpty()) configDirs = QStringLiteral("/etc/xdg");
    for (const QString& d : configDirs.split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d)) configs << QDir::cleanPath(d);

    QStringList out;
    // All names in one folder come before the next folder, so the user's plain list outranks a
    // desktop-specific one of the system.
    for (const QString& folder : configs + folders())
        for (const QString& name : desktops) out << folder + '/' + name;
    out.removeDuplicates();
    return out;
}

QStringList associated(const QByteArray& mimeappsText, const QString& mimeType, bool defaults) {
    const QString wanted = defaults ? QStringLiteral("Default Applications") : QStringLiteral("Added Associations");
    QStringList out;
    bool inGroup = false;
    for (const QByteArray& raw : mimeappsText.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            inGroup = line == '[' + wanted + ']';
            continue;
        }
        if (!inGroup) continue;
        const qsizetype eq = line.indexOf('=');
        // The type must match exactly, case included. Each matching line of the group adds its
        // ids.
        if (eq <= 0 || line.left(eq).trimmed() != mimeType) continue;
        // "a.desktop;;b.desktop;" gives two ids in the written order; the empty parts fall away.
        for (const QString& id : line.mid(eq + 1).split(';', Qt::SkipEmptyParts))
            if (!id.trimmed().isEmpty()) out << id.trimmed();
    }
    return out;
}

std::optional<Entry> defaultFor(const QString& mimeType) {
    // Read once up front, since the texts are gone through twice below.
    QList<QByteArray> texts;
    for (const QString& path : mimeappsFiles()) {
        if (const ReadFile::Result f = ReadFile::read(path, ReadFile::kSmallRecord); f.ok()) texts << f.bytes;
    }
    // Defaults of all files come before the added associations of any, so a system-wide default
    // beats an association the user added. An id for which find() gives no entry is passed over,
    // and the next one gets its turn.
    for (const bool defaults : {true, false})
        for (const QByteArray& text : texts)
            for (const QString& id : associated(text, mimeType, defaults))
                if (std::optional<Entry> e = find(id)) return e;
    return std::nullopt;
}

} // namespace DesktopEntries
