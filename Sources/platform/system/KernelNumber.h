#pragma once

#include <QByteArrayView>

#include <charconv>
#include <optional>
#include <system_error>

// A whole field of /proc or sysfs as the kernel prints an integer of type T: digits only (a leading
// "-" for signed types), nothing before or after them, within T's range. Anything else is a value
// the kernel never writes, so it is refused rather than wrapped or clamped.
template <class T> std::optional<T> kernelNumber(QByteArrayView field, int base = 10) {
    if (field.isEmpty()) return std::nullopt;
    T value{};
    const char* end = field.data() + field.size();
    const auto r = std::from_chars(field.data(), end, value, base);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}
