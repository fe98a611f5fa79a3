#pragma once

#include <json/value.hpp>
#include <string>

namespace json {

// Compact JSON text: no whitespace, the keys of every object in ascending byte order, integers
// as integers, doubles in the shortest form that reads back to the same double (see
// float_text) and non-finite doubles as null; strings in UTF-8, escaping only the quote, the
// backslash and control characters.
std::string write(const Value& value);

} // namespace json
