#pragma once

#include <QList>
#include <QString>

#include <optional>

// What /proc says about the coding agent's processes and about a file's identity. Every field is
// read as untrusted text; nothing is run. Blocking reads: call off the main thread. The readers take
// the /proc folder so tests can hand them a tree of their own.
namespace AgentProcesses {

// Processes whose kernel name is "claude" or whose program (argv[0]) is named "claude", by pid.
QList<qint32> agents(const QString& procRoot = QStringLiteral("/proc"));
// The process's working folder; empty when it is gone or not ours to read.
QString workingFolder(qint32 pid, const QString& procRoot = QStringLiteral("/proc"));
// The parent's pid; none when unreadable.
std::optional<qint32> parent(qint32 pid, const QString& procRoot = QStringLiteral("/proc"));

} // namespace AgentProcesses

// The device and inode of a file: a file replaced under the same name has another.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
    static std::optional<FileIdentity> of(const QString& path);
};
