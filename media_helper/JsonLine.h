#pragma once

#include <string>
#include <string_view>

namespace zorbel {

// One compact JSON object, built key by key and closed with a line feed. Numbers that JSON cannot
// carry (NaN, infinities) are left out rather than spoiling the whole line.
class JsonLine {
public:
    void integer(std::string_view key, long long value);
    void number(std::string_view key, double value);
    void string(std::string_view key, std::string_view value);
    // bytes as a base64 string, encoded straight into the line.
    void base64(std::string_view key, std::string_view bytes);
    // The object followed by "\n".
    std::string finish() const;
    void reserve(size_t bytes) { m_body.reserve(bytes); }

private:
    void key(std::string_view name);
    std::string m_body;
};

// JSON string contents for UTF-8 text; invalid byte sequences become U+FFFD.
void appendJsonEscaped(std::string& out, std::string_view text);

} // namespace zorbel
