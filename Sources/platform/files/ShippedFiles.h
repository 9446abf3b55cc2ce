#pragma once

#include <QString>
#include <QStringList>

// Files the program ships beside itself: in the build folder they sit next to the program; an
// installed program keeps them in its private library folder, PREFIX/lib/lumbra. Both are found
// from the running program's own folder, never from the source tree or the working directory.
namespace ShippedFiles {
// The private library folder below an install prefix, as the install rules write it.
inline constexpr auto kPrivateFolder = "lib/lumbra";
// The places a shipped file of this name may be, nearest first, for a program in programDir.
QStringList candidates(const QString& programDir, const QString& name);
// The same for the running program.
QStringList candidates(const QString& name);
} // namespace ShippedFiles
