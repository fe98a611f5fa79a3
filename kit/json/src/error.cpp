/*
 * Formats an Error as its message, adding line and column when a position is present, and streams
 * that same text.
 */
#include <json/error.hpp>
#include <ostream>

namespace json {

std::string Error::text() const {
    if (!position) return message;
    return message + " at line " + std::to_string(position->line) + " column " +
           std::to_string(position->column);
}

std::ostream& operator<<(std::ostream& out, const Error& error) {
    return out << error.text();
}

} // namespace json
