#pragma once

#include "platform/files/ZipArchive.h"

// The entry points of the zip module (libzip), loaded with the first archive through EngineModule.
struct ZipArchiveTable {
    static constexpr int kVersion = 1;
    bool (*write)(const QString& file, const QList<ZipArchive::Entry>& entries);
};
