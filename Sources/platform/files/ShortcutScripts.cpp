/*
 * Finds and runs the user's scripts by name. resolve() is the one gate: list() shows just the
 * names it accepts, and runForOutput() asks it again right before running, since the folder may
 * have changed since it was listed. A script's answer comes back through a file in a temporary
 * folder that lives as long as the run.
 */
#include "platform/files/ShortcutScripts.h"

#include "platform/files/ReadFile.h"
#include "platform/process/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace ShortcutScripts {

QString folder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is ignored, or the folder would depend on the working directory.
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    const QString path = config + QStringLiteral("/Lumbra/Shortcuts");
    if (!QFileInfo::exists(path)) {
        // The parents get the usual permissions; only the last folder is made 0700.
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
    // Both sides are real paths, so the comparison sees through links. A link in the folder to
    // "/usr/bin/env" has the parent "/usr/bin" and is refused.
    if (target.isEmpty() || QFileInfo(target).path() != base) return std::nullopt;
    struct stat st {};
    const QByteArray native = QFile::encodeName(target);
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // A script someone else could rewrite would run their code as this user.
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) return std::nullopt;
    if (::access(native.constData(), X_OK) != 0) return std::nullopt;
    return target;
}

QStringList list(const QString& folder) {
    QStringList out;
    // System entries include broken links and pipes; resolve() drops them.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : entries)
        if (resolve(folder, name)) out << name;
    out.sort();
    return out;
}

Output runForOutput(const QString& folder, const QString& name, int timeoutMs) {
    Output out;
    const std::optional<QString> script = resolve(folder, name);
    if (!script) return out;
    // Never a fixed name in a shared folder: a private one made for this run only.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString base = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
    // Its destructor deletes the folder, so the output has to be read before this function
    // returns.
    QTemporaryDir private_(base + QStringLiteral("/lumbra-output-XXXXXX"));
    if (!private_.isValid()) return out;
    const QString path = private_.filePath(QStringLiteral("output.txt"));
    const Shell::ShellResult result = Shell::runDetailed(*script, {QStringLiteral("--output-path"), path}, timeoutMs,
                                                         {QStringLiteral("LUMBRA_OUTPUT_PATH=") + path});
    out.timedOut = result.timedOut;
    out.ran = result.started && !result.timedOut && result.exitCode == 0;
    QFile file;
    // A text answer; a runaway script's file is not read whole, and a pipe left there is not read.
    constexpr qint64 kMaxBytes = 64 * 1024;
    // The exit status is not asked here: a script that failed can still leave text, with `ran`
    // false.
    if (!out.timedOut && ReadFile::open(file, path, std::numeric_limits<qint64>::max()))
        out.text = QString::fromUtf8(file.read(kMaxBytes));
    return out;
}

} // namespace ShortcutScripts
