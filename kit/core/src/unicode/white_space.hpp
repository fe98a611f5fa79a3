#pragma once

#include <string_view>

namespace core::unicode {

// Whether the character has the Unicode White_Space property.
bool is_white_space(char32_t code);

// The text without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

} // namespace core::unicode
