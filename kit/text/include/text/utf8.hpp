#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// One decoded character and the bytes it took. An ill-formed sequence decodes as U+FFFD over
// its maximal subpart (the longest prefix that could have begun a well-formed sequence), the
// usual way of replacing bad UTF-8.
struct Decoded {
    char32_t code;
    std::size_t length;
    bool valid;
};

inline constexpr char32_t replacement_character = 0xFFFD;

Decoded decode_utf8(std::string_view text, std::size_t at);
void append_utf8(std::string& out, char32_t code);

bool is_valid_utf8(std::string_view text);
// The text with every ill-formed sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text);
std::vector<char32_t> code_points_of(std::string_view text);

} // namespace text
