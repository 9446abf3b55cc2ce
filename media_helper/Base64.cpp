/*
 * Converts between raw bytes and base64 text, without any state between calls. encode is a thin
 * wrapper over encodeInto, which grows the caller's string once and fills it by index. decode
 * looks characters up in a reverse table built at compile time from the same alphabet, so the two
 * directions cannot drift apart.
 */
#include "media_helper/Base64.h"

#include <array>

namespace zorbel::base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> reverseTable() {
    // All 256 byte values have an entry, so any unsigned char is a valid index; -1 marks bytes
    // outside the alphabet.
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr auto kReverse = reverseTable();
} // namespace

std::string encode(std::string_view bytes) {
    std::string out;
    encodeInto(out, bytes);
    return out;
}

void encodeInto(std::string& out, std::string_view bytes) {
    size_t o = out.size();
    // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Existing
    // content of out stays in front.
    out.resize(o + (bytes.size() + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out[o++] = kAlphabet[v >> 18];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest) {
        // One leftover byte gives two characters and "==", so "M" becomes "TQ=="; two give three
        // characters and "=".
        const unsigned v = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
        out[o++] = kAlphabet[v >> 18];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
}

std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned acc = 0;
    int bits = 0;
    size_t padding = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            if (++padding > 2) return std::nullopt;
            continue;
        }
        if (padding) return std::nullopt; // data after padding
        const int v = kReverse[c];
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | unsigned(v);
        bits += 6;
        // bits stays below 8 between characters, running 6, 4, 2, 0. Older bits shift out of the
        // top of acc unused, and 2 or 4 bits left at the end are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // A lone sextet cannot carry a byte.
    if (bits >= 6) return std::nullopt;
    return out;
}

} // namespace zorbel::base64
