#include "platform/files/ReadFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A descriptor of the regular file at `path`, of at most `maxBytes` when opened; -1 and the
// reason otherwise.
int openChecked(const QString& path, qint64 maxBytes, ReadFile::Status* status, qint64* size,
                ReadFile::Trust trust = ReadFile::Trust::Any) {
    using Status = ReadFile::Status;
    if (path.isEmpty()) {
        *status = Status::Missing;
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device may already do something.
    struct stat seen {};
    if (::stat(name.constData(), &seen) != 0) {
        *status = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
        return -1;
    }
    if (!S_ISREG(seen.st_mode)) {
        *status = Status::NotRegular;
        return -1;
    }
    if (seen.st_size > maxBytes) {
        *status = Status::TooLarge;
        return -1;
    }
    // Non-blocking, so a pipe put in its place meanwhile cannot hold the open; checked again on
    // what was opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *status = errno == ENOENT ? Status::Missing : Status::Unreadable;
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        *status = Status::NotRegular;
        return -1;
    }
    if (opened.st_size > maxBytes) {
        ::close(fd);
        *status = Status::TooLarge;
        return -1;
    }
    // Checked on what was opened, so a file swapped in after the look is judged too.
    if (trust == ReadFile::Trust::OwnerOnly &&
        (opened.st_uid != ::geteuid() || (opened.st_mode & (S_IWGRP | S_IWOTH)))) {
        ::close(fd);
        *status = Status::NotTrusted;
        return -1;
    }
    *status = Status::Read;
    *size = opened.st_size;
    return fd;
}

} // namespace

bool ReadFile::open(QFile& file, const QString& path, qint64 maxBytes, Status* status) {
    Status seen = Status::Missing;
    qint64 size = 0;
    const int fd = openChecked(path, maxBytes, &seen, &size);
    if (status) *status = seen;
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    if (status) *status = Status::Unreadable;
    return false;
}

ReadFile::Result ReadFile::read(const QString& path, qint64 maxBytes, Trust trust) {
    Result result;
    qint64 size = 0;
    const int fd = openChecked(path, maxBytes, &result.status, &size, trust);
    if (fd < 0) return result;
    // The file may grow while it is read: one byte past the limit says it is too large.
    QByteArray bytes(qsizetype(std::min<qint64>(size, maxBytes) + 1), Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) break;
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, std::max<qint64>(got * 2, 4096))));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            result.status = Status::Unreadable;
            return result;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    if (got > maxBytes) {
        result.status = Status::TooLarge;
        return result;
    }
    bytes.resize(qsizetype(got));
    result.bytes = std::move(bytes);
    result.status = Status::Read;
    return result;
}

QString ReadFile::describe(Status status) {
    switch (status) {
    case Status::Read: return QStringLiteral("read");
    case Status::Missing: return QStringLiteral("it does not exist");
    case Status::NotRegular: return QStringLiteral("it is not a regular file");
    case Status::TooLarge: return QStringLiteral("it is too large");
    case Status::Unreadable: return QStringLiteral("it could not be read");
    case Status::NotTrusted: return QStringLiteral("it is not yours alone (another user owns it or may change it)");
    }
    return {};
}
