#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorbel::artwork {

inline constexpr size_t kMaxBytes = size_t(8) << 20;

// The image bytes an mpris:artUrl names: a local regular file ("file://") or inline data ("data:").
// Anything else (remote URLs, FIFOs, devices, folders, oversized files) gives none.
std::optional<std::string> load(std::string_view url, size_t cap = kMaxBytes);

// "file:///a%20b" and "file://localhost/a%20b" -> "/a b"; other hosts and bad escapes give none.
std::optional<std::string> fileUrlPath(std::string_view url);
// The payload of a "data:" URL, base64 or percent-encoded.
std::optional<std::string> decodeDataUrl(std::string_view url, size_t cap = kMaxBytes);
// The whole file when it is a regular file of at most cap bytes. Never blocks on a FIFO or device.
std::optional<std::string> readRegularFile(const std::string& path, size_t cap = kMaxBytes);

} // namespace zorbel::artwork
