/*
 * Reads process facts from a /proc tree: agents scans the numeric folders for matching names,
 * while workingFolder and parent look up one pid. Nothing is cached, and a process may exit
 * between two reads; its files then read as empty and it simply does not match. FileIdentity
 * stands apart and asks stat about a path.
 */
#include "platform/system/AgentProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace AgentProcesses {

namespace {

QByteArray readSmall(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(64 * 1024);
}

bool decimal(const QString& s, qint32* out) {
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || v <= 0) return false;
    *out = v;
    return true;
}

} // namespace

QList<qint32> agents(const QString& procRoot) {
    QList<qint32> pids;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        qint32 pid = 0;
        // Converting back must give the same text, which rejects spellings such as "007" or "+7"
        // that parse as numbers.
        if (!decimal(entry, &pid) || QString::number(pid) != entry) continue;
        const QString base = procRoot + u'/' + entry;
        const QByteArray comm = readSmall(base + QStringLiteral("/comm")).trimmed();
        // The kernel cuts names at 15 characters; the program's own name in argv[0] is whole.
        const QByteArray cmdline = readSmall(base + QStringLiteral("/cmdline"));
        // Arguments in cmdline are separated by NUL bytes, so "/usr/bin/claude", NUL, "--help" is
        // cut to its first part and then to "claude". Without a slash, lastIndexOf gives −1 and
        // the whole name is kept.
        const QByteArray first = cmdline.left(cmdline.indexOf('\0') < 0 ? cmdline.size() : cmdline.indexOf('\0'));
        const QByteArray program = first.mid(first.lastIndexOf('/') + 1);
        if (comm == "claude" || program == "claude") pids << pid;
    }
    // Folder names sort as text, with "10" before "9"; callers get numeric order.
    std::sort(pids.begin(), pids.end());
    return pids;
}

QString workingFolder(qint32 pid, const QString& procRoot) {
    return QFileInfo(procRoot + u'/' + QString::number(pid) + QStringLiteral("/cwd")).symLinkTarget();
}

std::optional<qint32> parent(qint32 pid, const QString& procRoot) {
    const QByteArray status = readSmall(procRoot + u'/' + QString::number(pid) + QStringLiteral("/status"));
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("PPid:")) continue;
        bool ok = false;
        const int v = line.mid(5).trimmed().toInt(&ok);
        // Zero is a valid answer: the first process has parent 0.
        if (ok && v >= 0) return v;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace AgentProcesses

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so the identity is that of the target.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}
