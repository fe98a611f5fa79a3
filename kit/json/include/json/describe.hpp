#pragma once

#include <json/token.hpp>
#include <span>
#include <string>
#include <string_view>

namespace json {

// How error messages name a value that was found: "boolean `true`", "integer `7`",
// "floating point `1.0`", "string \"x\"", "null", "sequence" (any array) or "map" (any object).
std::string describe(const Token& value);

// A string between double quotes as error messages show it: a quote and a backslash behind a
// backslash; tab, line feed, carriage return and NUL as \t, \n, \r, \0; every other control
// character by its code in lower-case hexadecimal (\u{1b}); all else unchanged.
std::string quote_string(std::string_view string);

// The names an error accepts, each between backticks: "`a`", "`a` or `b`", or
// "one of `a`, `b`, `c`" for three and more. `names` is never empty.
std::string accepted_names(std::span<const std::string_view> names);

} // namespace json
