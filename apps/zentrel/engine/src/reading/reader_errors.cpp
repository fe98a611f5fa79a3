/*
 * Builds the patch readers' error texts by concatenating fixed words with a key, a described token
 * or a length into the message of a default json::Error. Positions are left for the text reader to
 * add.
 */
#include "reader_errors.hpp"

#include <initializer_list>
#include <json/describe.hpp>

namespace zentrel::reading {
namespace {

// The parts are views. A temporary such as std::to_string's result lives until the end of the
// caller's full expression, so it outlasts this loop.
json::Error message(std::initializer_list<std::string_view> parts) {
    json::Error error;
    for (const std::string_view part : parts)
        error.message += part;
    return error;
}

} // namespace

json::Error missing_field(std::string_view key) {
    return message({"missing field `", key, "`"});
}

json::Error duplicate_field(std::string_view key) {
    return message({"duplicate field `", key, "`"});
}

json::Error unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    return message({"unknown variant `", name, "`, expected ", json::accepted_names(names)});
}

json::Error invalid_type(const json::Token& found, std::string_view expected) {
    return message({"invalid type: ", json::describe(found), ", expected ", expected});
}

json::Error invalid_value(const json::Token& found, std::string_view expected) {
    return message({"invalid value: ", json::describe(found), ", expected ", expected});
}

json::Error invalid_length(std::size_t length, std::string_view expected) {
    return message({"invalid length ", std::to_string(length), ", expected ", expected});
}

std::string elements_in_sequence(std::size_t count) {
    // Worked case: 1 gives "1 element in sequence", 2 gives "2 elements in sequence", and 0 also
    // takes the plural.
    if (count == 1) return "1 element in sequence";
    return std::to_string(count) + " elements in sequence";
}

} // namespace zentrel::reading
