#pragma once

#include <core/fallible.hpp>
#include <json/error.hpp>
#include <json/value.hpp>
#include <string>
#include <string_view>

namespace core {

// The string argument `key` of a page call (it may be empty), or "<cmd>: no <key>" when the
// arguments are not an object, lack the key or hold something else under it.
Fallible<std::string> required_string_arg(std::string_view cmd, const json::Value& args,
                                          std::string_view key);

// The text of a JSON reader's error, with " at line L column C" when it has a position.
std::string json_error_text(const json::Error& error);

} // namespace core
