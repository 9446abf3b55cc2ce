/*
 * Builds one JSON object as text, appending straight to a single body string. The value methods
 * call key, which places the comma and the quoted name, and then add the value; finish wraps the
 * body in braces. Text goes through appendJsonEscaped, which escapes control characters and
 * replaces broken UTF-8, so the line feed at the end is the only one in the output and a reader
 * can split on it.
 */
#include "media_helper/JsonLine.h"

#include "media_helper/Base64.h"

#include <charconv>
#include <cmath>

namespace zorbel {

namespace {

// Length of the valid UTF-8 sequence at the start of s, or 0.
size_t utf8Sequence(std::string_view s) {
    // b(0) is read without a check, so s must not be empty; cont checks the length for the later
    // bytes.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0; // overlong
        if (c == 0xED && b(1) > 0x9F) return 0; // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;
        // F4 followed by more than 8F would lie above U+10FFFF.
        if (c == 0xF4 && b(1) > 0x8F) return 0;
        return 4;
    }
    return 0;
}

} // namespace

void appendJsonEscaped(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    while (!text.empty()) {
        // Runs of plain ASCII (all of a base64 artwork) go in one piece.
        size_t run = 0;
        while (run < text.size()) {
            const auto b = static_cast<unsigned char>(text[run]);
            if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
            ++run;
        }
        if (run) {
            out.append(text.data(), run);
            text.remove_prefix(run);
            continue;
        }
        const auto c = static_cast<unsigned char>(text.front());
        if (c >= 0x80) {
            const size_t n = utf8Sequence(text);
            // Only one byte is dropped before trying again, so E2 82 41 gives two U+FFFD and then
            // "A": the valid character after a cut sequence survives.
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                text.remove_prefix(1);
            } else {
                out.append(text.data(), n);
                text.remove_prefix(n);
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        text.remove_prefix(1);
    }
}

void JsonLine::key(std::string_view name) {
    // An empty body means first key, hence no comma. Names are not checked for duplicates.
    m_body += m_body.empty() ? "\"" : ",\"";
    appendJsonEscaped(m_body, name);
    m_body += "\":";
}

void JsonLine::integer(std::string_view name, long long value) {
    key(name);
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
    // so res.ptr marks the end.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    m_body.append(buf, res.ptr);
}

void JsonLine::number(std::string_view name, double value) {
    // Must come before key, or a name without a value would be left in the line.
    if (!std::isfinite(value)) return;
    key(name);
    char buf[32];
    // Shortest text that reads back as the same double; a valid JSON number for finite values.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    m_body.append(buf, res.ptr);
}

void JsonLine::string(std::string_view name, std::string_view value) {
    key(name);
    m_body += '"';
    appendJsonEscaped(m_body, value);
    m_body += '"';
}

void JsonLine::base64(std::string_view name, std::string_view bytes) {
    key(name);
    m_body += '"';
    // Base64 characters need no JSON escaping, so the bytes skip appendJsonEscaped and no
    // temporary string is made.
    base64::encodeInto(m_body, bytes);
    m_body += '"';
}

// Leaves the body untouched, so more keys can be added afterwards and finish called again.
std::string JsonLine::finish() const {
    std::string out;
    out.reserve(m_body.size() + 3);
    out += '{';
    out += m_body;
    out += "}\n";
    return out;
}

} // namespace zorbel
