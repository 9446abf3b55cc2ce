#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The application identifiers of the program's tables (call applications, per-application
// levels) are macOS bundle identifiers. This table maps what Linux names an application by to
// them: a desktop-entry id (with or without ".desktop"), a Flatpak id or a process binary.
// Names compare without regard to case.
namespace AudioAppAliases {

// The bundle identifier behind one Linux name; none when the table does not know it.
std::optional<QString> bundleID(const QString& linuxName);

// The first of the names (most specific first) that the table knows, mapped; otherwise the
// first non-empty name as it is; empty when all are empty.
QString identify(const QStringList& linuxNames);

} // namespace AudioAppAliases
