// The zip module: libzip behind ZipArchiveTable. Built as a shared library of its own.
#include "platform/files/ZipArchiveModule.h"
#include "platform/base/EngineModule.h"

#include <QFile>

#include <zip.h>

namespace {

bool write(const QString& file, const QList<ZipArchive::Entry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    bool ok = true;
    for (const ZipArchive::Entry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        if (e.folder) {
            // Without the overwrite flag a folder name already in the archive is an error, while a
            // repeated file name replaces the earlier entry.
            ok = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) >= 0;
        } else {
            zip_source_t* source = zip_source_file(archive, QFile::encodeName(e.path).constData(), 0, 0);
            ok = source && zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) >= 0;
            // A successful add hands the source to the archive; only after a failed one must it be
            // freed here.
            if (!ok && source) zip_source_free(source);
        }
        if (!ok) break;
    }
    // libzip reads the files and writes the archive in zip_close, so they must exist until then. A
    // failed close leaves the archive allocated, hence the discard.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

const ZipArchiveTable kTable{&write};

} // namespace

LUMBRA_MODULE_TABLE(int version) { return version == ZipArchiveTable::kVersion ? &kTable : nullptr; }
