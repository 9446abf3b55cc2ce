#include "platform/files/SaveFile.h"

#include <QSaveFile>

#include <optional>

namespace {

bool save(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (permissions) out.setPermissions(*permissions);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

bool SaveFile::write(const QString& path, const QByteArray& bytes) { return save(path, bytes, std::nullopt); }

bool SaveFile::writePrivate(const QString& path, const QByteArray& bytes) {
    return save(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
