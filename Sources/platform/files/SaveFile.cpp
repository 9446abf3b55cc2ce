/*
 * Replaces whole files in one step and appends to others in place. The whole-file writers differ
 * in the permissions, placing rule and hook they hand to save(), which fills, syncs, checks and
 * closes a temporary before it takes the target's name. append() works on the file itself and
 * undoes a partial write by truncating, while place() does just the sync and rename for a file
 * already written. Failures travel as errno until reasonFor() puts them into words, so errno must
 * be picked up before any cleanup call can change it.
 */
#include "platform/files/SaveFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Bytes left before the test limit runs out; negative when there is no limit.
std::atomic<qint64> g_spaceLeft{-1};

QString reasonFor(int error) {
    switch (error) {
    case ENOSPC: return QStringLiteral("there is no space left on the disk");
    case EDQUOT: return QStringLiteral("the disk quota is used up");
    case EROFS: return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM: return QStringLiteral("permission denied");
    case ENOENT: return QStringLiteral("its folder does not exist");
    case EIO: return QStringLiteral("the disk reported an error");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Returns false in every case, so a caller can set the reason and leave in one statement.
bool fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
}

// Reads errno at once, so no other system call may come between the failure and this one.
bool failErrno(QString* why) { return fail(why, reasonFor(errno)); }

// One write, short of what was asked when the test limit runs out part way.
ssize_t writeSome(int fd, const char* data, size_t size) {
    qint64 left = g_spaceLeft.load();
    // A negative budget skips the loop and writes without a limit. Otherwise the bytes are taken
    // from the budget before they are written, and a failed exchange reloads `left`, so threads
    // writing at once cannot spend the same bytes twice. With 3 left and 8 asked, 3 are written,
    // and the next call fails with ENOSPC.
    while (left >= 0) {
        const qint64 allowed = std::min<qint64>(left, qint64(size));
        if (allowed == 0) {
            errno = ENOSPC;
            return -1;
        }
        if (g_spaceLeft.compare_exchange_weak(left, left - allowed)) {
            size = size_t(allowed);
            break;
        }
    }
    return ::write(fd, data, size);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 rest = bytes.size();
    while (rest > 0) {
        const ssize_t n = writeSome(fd, data, size_t(rest));
        // A signal can interrupt a write before it moved a byte; the same rest is simply tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of nothing sets no errno, so one is supplied; looping on instead might never
        // end.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        rest -= n;
    }
    return true;
}

// A link is followed to the file it names, so the link itself stays.
QString targetOf(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString real = info.canonicalFilePath();
        if (!real.isEmpty()) return real;
    }
    return info.absoluteFilePath();
}

// A rename is an entry in the folder, so it can be lost in a crash until the folder itself is
// synced. Nothing is reported, since the file already has its new name by then.
void syncFolder(const QString& folder) {
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    // Some file systems cannot sync a folder; the file itself is already on the disk then.
    ::fsync(dir);
    ::close(dir);
}

// Moves the temporary to a name nobody has yet; a file there already is never replaced. A file
// system that cannot rename that way may still make a second link.
bool claim(const QByteArray& temp, const QByteArray& target) {
    // RENAME_NOREPLACE makes the check and the move one step, so a file created by another program
    // in between is not overwritten. link() also refuses an existing name, and both report it as
    // EEXIST, which save() relies on.
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    if (::link(temp.constData(), target.constData()) != 0) return false;
    ::unlink(temp.constData());
    return true;
}

// How the finished temporary takes its place: over the target, or only where no file is yet.
enum class Place { Replace, New };

bool save(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> permissions,
          Place place, QString* why, bool* taken = nullptr, const std::function<void(int)>& beforePlacing = {}) {
    if (path.isEmpty()) return fail(why, QStringLiteral("no file was named"));
    const QString target = targetOf(path);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old {};
    // Only a replacing save looks at the old file. A failed stat counts as a new file; a real
    // obstacle shows up when the temporary is made or renamed.
    const bool replacing = place == Place::Replace && ::stat(targetName.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return fail(why, QStringLiteral("it is not a regular file"));
    // Stays empty when neither the caller nor an old file sets a mode; the umask then decides.
    // That differs from a mode of 0, which would be applied.
    std::optional<mode_t> mode;
    if (permissions) {
        mode = mode_t(0);
        const auto p = *permissions;
        if (p & QFileDevice::ReadOwner) *mode |= S_IRUSR;
        if (p & QFileDevice::WriteOwner) *mode |= S_IWUSR;
        if (p & QFileDevice::ExeOwner) *mode |= S_IXUSR;
        if (p & QFileDevice::ReadGroup) *mode |= S_IRGRP;
        if (p & QFileDevice::WriteGroup) *mode |= S_IWGRP;
        if (p & QFileDevice::ExeGroup) *mode |= S_IXGRP;
        if (p & QFileDevice::ReadOther) *mode |= S_IROTH;
        if (p & QFileDevice::WriteOther) *mode |= S_IWOTH;
        if (p & QFileDevice::ExeOther) *mode |= S_IXOTH;
    } else if (replacing) {
        mode = old.st_mode & 07777;
    }

    // A name of our own beside the target, so the rename stays on one file system; short enough
    // for any target's name.
    const QString stem = info.fileName().left(64);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = QFile::encodeName(folder + QLatin1String("/.") + stem + QLatin1Char('.') +
                                 QString::number(QRandomGenerator::global()->generate64(), 36) + QLatin1String(".tmp"));
        // A file that gets a mode of its own is made private first and opened up only at the end.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode ? 0600 : 0666);
        // Only a name clash is worth another random name; any other error would come back on each
        // attempt.
        if (fd < 0 && errno != EEXIST) return failErrno(why);
    }
    if (fd < 0) return fail(why, QStringLiteral("no temporary file could be made beside it"));

    // The error comes in as an argument, so it is read from errno before close and unlink can
    // overwrite it.
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return fail(why, reasonFor(error));
    };
    if (!writeAll(fd, bytes)) return abandon(errno);
    if (::fsync(fd) != 0) return abandon(errno);
    struct stat written {};
    if (::fstat(fd, &written) != 0) return abandon(errno);
    if (written.st_size != bytes.size()) return abandon(EIO);
    // fchmod is not narrowed by the umask, unlike the mode given to open, so the file gets exactly
    // these bits before it is visible under the target's name.
    if (mode && ::fchmod(fd, *mode) != 0) return abandon(errno);
    // The descriptor is only lent to the hook: it is closed right below, so the hook must leave it
    // open.
    if (beforePlacing) beforePlacing(fd);
    // Some file systems report a failed write only here. The descriptor is gone even then, so
    // abandon(), which would close it a second time, is not used.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return fail(why, reasonFor(error));
    }
    const bool placed =
        place == Place::Replace ? ::rename(temp.constData(), targetName.constData()) == 0 : claim(temp, targetName);
    // Kept before the unlink below, which may change errno.
    const int error = errno;
    if (!placed) ::unlink(temp.constData());
    if (!placed) {
        if (taken) *taken = error == EEXIST;
        return fail(why, error == EEXIST ? QStringLiteral("a file of that name is already there") : reasonFor(error));
    }
    syncFolder(folder);
    return true;
}

} // namespace

bool SaveFile::write(const QString& path, const QByteArray& bytes, QString* why) {
    return save(path, bytes, std::nullopt, Place::Replace, why);
}

bool SaveFile::writePrivate(const QString& path, const QByteArray& bytes, QString* why) {
    return save(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, Place::Replace, why);
}

bool SaveFile::writePrivate(const QString& path, const QByteArray& bytes, QString* why,
                            const std::function<void(int fd)>& beforePlacing) {
    return save(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner, Place::Replace, why, nullptr,
                beforePlacing);
}

bool SaveFile::writeWithMode(const QString& path, const QByteArray& bytes, QFileDevice::Permissions mode,
                             QString* why) {
    return save(path, bytes, mode, Place::Replace, why);
}

bool SaveFile::writeNew(const QString& path, const QByteArray& bytes, QString* why, bool* taken) {
    // save() sets this only when the placing itself fails, so it is cleared here for success and
    // for earlier failures.
    if (taken) *taken = false;
    return save(path, bytes, std::nullopt, Place::New, why, taken);
}

// O_NONBLOCK keeps the open from hanging on a pipe that has no reader; the check that follows
// refuses whatever is not a regular file.
bool SaveFile::append(const QString& path, const QByteArray& bytes, QString* why) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return failErrno(why);
    struct stat before {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        ::close(fd);
        return fail(why, QStringLiteral("it is not a regular file"));
    }
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0) {
        const int error = errno;
        // What did get written is taken back off: the file ends where it ended.
        if (::ftruncate(fd, before.st_size) == 0) ::fdatasync(fd);
        ::close(fd);
        return fail(why, reasonFor(error));
    }
    return ::close(fd) == 0 || failErrno(why);
}

// `finished` must be on the target's file system: a rename across file systems fails, and the
// finished file is then removed like after any other failure.
bool SaveFile::place(const QString& finished, const QString& path, QString* why) {
    const QByteArray from = QFile::encodeName(finished);
    const auto abandon = [&](int error) {
        ::unlink(from.constData());
        return fail(why, reasonFor(error));
    };
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return abandon(errno);
    struct stat st {};
    // Holds the first failure as an errno value, or 0 when all went well, so the descriptor can be
    // closed before the result is acted on. Syncing through a read-only descriptor still flushes
    // what others wrote to the file.
    const int synced = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (synced != 0) return abandon(synced);
    const QString target = targetOf(path);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0) return abandon(errno);
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}

// A negative count becomes 0, because a negative budget would mean no limit at all.
SaveFile::ScopedSpaceLimit::ScopedSpaceLimit(qint64 bytes) { g_spaceLeft.store(std::max<qint64>(bytes, 0)); }

// Lifts the limit altogether and does not bring back an earlier one, so limits cannot be nested.
SaveFile::ScopedSpaceLimit::~ScopedSpaceLimit() { g_spaceLeft.store(-1); }
