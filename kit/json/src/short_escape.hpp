#pragma once

#include <string_view>

namespace json {

// The two-character escape of a quote, backslash, tab, line feed or carriage return, which JSON
// text and error messages write alike; empty for any other byte.
inline std::string_view short_escape(char byte) {
    switch (byte) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    default:
        return {};
    }
}

} // namespace json
