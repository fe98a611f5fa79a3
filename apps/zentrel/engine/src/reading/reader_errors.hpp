#pragma once

#include <cstddef>
#include <json/error.hpp>
#include <json/result.hpp>
#include <json/token.hpp>
#include <span>
#include <string>
#include <string_view>

namespace zentrel::reading {

using Status = json::Result<void, json::Error>;

// The texts of the patch readers' data errors, without a position (the text reader adds one).
json::Error missing_field(std::string_view key);
json::Error duplicate_field(std::string_view key);
json::Error unknown_variant(std::string_view name, std::span<const std::string_view> names);
json::Error invalid_type(const json::Token& found, std::string_view expected);
json::Error invalid_value(const json::Token& found, std::string_view expected);
json::Error invalid_length(std::size_t length, std::string_view expected);

// What a variant's array form with extra elements expected: "1 element in sequence" or
// "{} elements in sequence".
std::string elements_in_sequence(std::size_t count);

} // namespace zentrel::reading
