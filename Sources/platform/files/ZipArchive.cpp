/*
 * Fetches the zip module's function table by version and forwards the call to it, so this side
 * needs no libzip; a null table becomes a warning and false.
 */
#include "platform/files/ZipArchive.h"

#include "platform/base/EngineModule.h"
#include "platform/files/ZipArchiveModule.h"

namespace ZipArchive {

bool write(const QString& file, const QList<Entry>& entries) {
    const auto* zip =
        static_cast<const ZipArchiveTable*>(EngineModule::table(QStringLiteral("zip"), ZipArchiveTable::kVersion));
    if (!zip) {
        qWarning("No zip archive is written: %s", qPrintable(EngineModule::failure(QStringLiteral("zip"))));
        return false;
    }
    return zip->write(file, entries);
}

} // namespace ZipArchive
