#pragma once

#include <QString>
#include <QtGlobal>

// Byte counts in decimal units (1 KB = 1000 bytes): "Zero KB", "532 bytes", "20 KB", "1.5 MB",
// "1.23 GB". Kilobytes show no fraction, megabytes one digit, larger units two; trailing zeros go.
namespace ByteCount {
QString decimal(quint64 bytes);
} // namespace ByteCount
