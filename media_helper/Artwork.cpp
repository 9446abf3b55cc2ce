/*
 * Turns an artwork URL into image bytes held in memory. load picks the route by scheme: a data:
 * URL goes to decodeDataUrl and stays there even when decoding fails, while other URLs pass
 * through fileUrlPath and the resulting path goes to readRegularFile. Both routes use
 * percentDecode, but only the data route lets it produce NUL bytes. A failure at any step gives an
 * empty optional without a reason, and load returns neither empty data nor more than cap bytes.
 */
#include "media_helper/Artwork.h"

#include "media_helper/Base64.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorbel::artwork {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view s, bool allowNul) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must exist: "%41" has i + 2 = 2 below size 3 and passes, "%4" has 2 against
        // size 2 and fails.
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const char c = static_cast<char>(hi * 16 + lo);
        // A NUL in a path would end it early at c_str(), so another file than the URL names would
        // be opened.
        if (c == '\0' && !allowNul) return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    // The size test comes first because a string_view has no terminator to stop strncasecmp.
    return s.size() >= prefix.size() && strncasecmp(s.data(), prefix.data(), prefix.size()) == 0;
}

} // namespace

std::optional<std::string> fileUrlPath(std::string_view url) {
    if (!startsWithNoCase(url, "file:")) return std::nullopt;
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost"))) return std::nullopt;
        rest.remove_prefix(slash);
    }
    // Cut before decoding, so that an escaped "%3F" or "%23" stays part of the file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    return percentDecode(rest, false);
}

std::optional<std::string> decodeDataUrl(std::string_view url, size_t cap) {
    if (!startsWithNoCase(url, "data:")) return std::nullopt;
    const size_t comma = url.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view header = url.substr(5, comma - 5);
    const std::string_view payload = url.substr(comma + 1);
    // The marker counts only at the end of the header, as in "image/png;base64"; elsewhere the
    // payload is taken as percent-encoded text.
    const bool isBase64 = header.size() >= 7 && startsWithNoCase(header.substr(header.size() - 7), ";base64");
    // Base64 payloads may have their '+', '/' or '=' escaped, so this runs before base64::decode.
    // A literal '+' passes through unchanged.
    auto raw = percentDecode(payload, true);
    if (!raw) return std::nullopt;
    std::optional<std::string> bytes = isBase64 ? base64::decode(*raw) : raw;
    if (!bytes || bytes->empty() || bytes->size() > cap) return std::nullopt;
    return bytes;
}

std::optional<std::string> readRegularFile(const std::string& path, size_t cap) {
    // Look before opening, so a FIFO or device is never even opened; then check what was opened.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
    // Files that report size 0 are refused here, even if reading them would yield data.
    if (before.st_size <= 0 || static_cast<unsigned long long>(before.st_size) > cap) return std::nullopt;
    // O_NONBLOCK keeps the open from hanging if a FIFO took the path's place since the stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> result;
    struct stat st {};
    // Device and inode must match the first look, so a file swapped in between is refused.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == before.st_dev && st.st_ino == before.st_ino &&
        st.st_size > 0 && static_cast<unsigned long long>(st.st_size) <= cap) {
        std::string data;
        data.resize(static_cast<size_t>(st.st_size) + 1); // one spare byte notices a file that grew
        size_t got = 0;
        bool ok = true;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
            if (got > cap) {
                ok = false;
                break;
            }
            // A 10-byte file gets an 11-byte buffer; if all 11 fill, it doubles to 22. Growth
            // stops at cap + 1, the one byte that proves the file is over the limit.
            if (got == data.size() && data.size() <= cap) data.resize(std::min(cap + 1, data.size() * 2));
        }
        // A file that shrank meanwhile is returned at the length read, unless nothing was left.
        if (ok && got > 0 && got <= cap) {
            data.resize(got);
            result = std::move(data);
        }
    }
    ::close(fd);
    return result;
}

std::optional<std::string> load(std::string_view url, size_t cap) {
    if (startsWithNoCase(url, "data:")) return decodeDataUrl(url, cap);
    if (auto path = fileUrlPath(url)) return readRegularFile(*path, cap);
    return std::nullopt;
}

} // namespace zorbel::artwork
