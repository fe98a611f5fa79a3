#pragma once

#include <cstddef>
#include <json/error.hpp>
#include <json/result.hpp>
#include <json/value.hpp>
#include <json/walk.hpp>
#include <string_view>

namespace json {

// Reads a whole UTF-8 text as one JSON value; only whitespace may follow it. Objects keep the
// last of repeated keys; a 128th level of nested arrays and objects is refused (the nesting-th,
// for a text that wraps a value read with the usual budget in levels of its own). Every error
// carries its position.
Result<Value, Error> parse(std::string_view text, std::size_t nesting = nesting_budget);

} // namespace json
