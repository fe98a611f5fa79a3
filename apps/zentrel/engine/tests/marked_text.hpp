#pragma once

#include <algorithm>
#include <json/error.hpp>
#include <string>
#include <string_view>

namespace zentrel::testing {

// A text written with a `|` right after the byte at which an error is expected; `text` is the
// text without the mark, `position` that byte's line and column.
struct MarkedText {
    std::string text;
    json::Position position;
};

inline MarkedText unmark(std::string_view marked) {
    const std::size_t mark = marked.find('|');
    const std::string_view before = marked.substr(0, mark);
    const std::size_t last_line_feed = before.rfind('\n');
    MarkedText result;
    result.text = std::string(before) + std::string(marked.substr(mark + 1));
    result.position.line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    result.position.column =
        last_line_feed == std::string_view::npos ? mark : mark - last_line_feed - 1;
    return result;
}

} // namespace zentrel::testing
