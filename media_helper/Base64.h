#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorbel::base64 {

// Standard alphabet with padding, no line breaks.
std::string encode(std::string_view bytes);
// The same, appended to out.
void encodeInto(std::string& out, std::string_view bytes);
// Standard alphabet; padding optional, ASCII whitespace skipped; any other byte fails.
std::optional<std::string> decode(std::string_view text);

} // namespace zorbel::base64
