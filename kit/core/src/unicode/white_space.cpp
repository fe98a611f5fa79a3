#include "unicode/white_space.hpp"

#include "unicode/unicode_tables.hpp"

#include <algorithm>
#include <cstddef>
#include <text/utf8.hpp>

namespace core::unicode {

using ::text::decode_utf8;
using ::text::Decoded;

bool is_white_space(char32_t code) {
    return std::binary_search(white_space_code_points.begin(), white_space_code_points.end(), code);
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t start = text.size();
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decode_utf8(text, at);
        if (!decoded.valid || !is_white_space(decoded.code)) {
            start = std::min(start, at);
            end = at + decoded.length;
        }
        at += decoded.length;
    }
    return start < end ? text.substr(start, end - start) : std::string_view{};
}

} // namespace core::unicode
