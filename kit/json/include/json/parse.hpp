#pragma once

#include <json/error.hpp>
#include <json/result.hpp>
#include <json/value.hpp>
#include <string_view>

namespace json {

// Reads a whole UTF-8 text as one JSON value; only whitespace may follow it. Objects keep the
// last of repeated keys; a 128th level of nested arrays and objects is refused. Every error
// carries its position.
Result<Value, Error> parse(std::string_view text);

} // namespace json
