#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

// Every save of the program goes through here, so a full disk, a read-only folder or a failing
// device can never leave a good file emptied or cut short: the bytes go to a temporary file
// beside the target, each write and the final size are checked, the file is synced, and only
// then does it replace the target (and the folder is synced). On any failure the old file stays
// as it was, the temporary is gone, and `why` (when given) says what went wrong in a few words.
namespace SaveFile {

// The new file keeps the mode of the one it replaces; a new file gets the usual 0666 less umask.
bool write(const QString& path, const QByteArray& bytes, QString* why = nullptr);
// The same, the file readable and writable by its owner only.
bool writePrivate(const QString& path, const QByteArray& bytes, QString* why = nullptr);
// The same, calling `beforePlacing` with the finished temporary's descriptor just before it takes
// the target's place.
bool writePrivate(const QString& path, const QByteArray& bytes, QString* why,
                  const std::function<void(int fd)>& beforePlacing);
// The same with the mode given, applied before the file takes the target's place.
bool writeWithMode(const QString& path, const QByteArray& bytes, QFileDevice::Permissions mode, QString* why = nullptr);

// The same for a name that must not exist yet: a file already there is never replaced, and
// `taken` says that was the reason.
bool writeNew(const QString& path, const QByteArray& bytes, QString* why = nullptr, bool* taken = nullptr);

// Adds `bytes` at the end of a log-like file (made private when new). A write that fails part
// way is cut back off, so the file holds what it held before and no broken last line.
bool append(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// For a file another library wrote whole under a name of its own beside `path` (an archive too
// large to hold in memory): it is synced, then takes the target's place. On failure it is
// removed and the target stays as it was.
bool place(const QString& finished, const QString& path, QString* why = nullptr);

// For tests: while one lives, the writes of this module fail with "no space left" once `bytes`
// more bytes have been written, as on a disk that fills up in the middle of a save.
class ScopedSpaceLimit {
public:
    explicit ScopedSpaceLimit(qint64 bytes);
    ~ScopedSpaceLimit();
    ScopedSpaceLimit(const ScopedSpaceLimit&) = delete;
    ScopedSpaceLimit& operator=(const ScopedSpaceLimit&) = delete;
};

} // namespace SaveFile
