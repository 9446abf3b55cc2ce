#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

// Small reads of /proc and sysfs files and folders.
namespace SysFiles {

// At most `limit` bytes of the file; empty when it cannot be read.
QByteArray read(const QString& path, qint64 limit = 1 << 20);
// The file's one number, spaces around it allowed; none unless it is a finite number.
std::optional<double> number(const QString& path);
// The sub-folders named the prefix and a number (hwmon0, hwmon2, hwmon10) in number order.
QStringList numbered(const QDir& dir, const QString& prefix);

} // namespace SysFiles
