#pragma once

#include "reader_errors.hpp"

#include <cstdint>
#include <string>

namespace zentrel::reading {

// The nearest f32 to a double, with the double's sign; an infinity where the double lies beyond
// the f32 range (where a plain conversion would be undefined).
float to_f32(double number);

// Scalar fields from a token, the same for text, parsed values and collected keys: f32 takes
// any number (integers convert to the nearest f32 directly); u8 and index take only integers
// and refuse negative ones; bool and string take only their own kind.
Status convert(const json::Token& found, float& out);
Status convert(const json::Token& found, std::uint8_t& out);
Status convert(const json::Token& found, std::uint64_t& out);
Status convert(const json::Token& found, bool& out);
Status convert(const json::Token& found, std::string& out);

} // namespace zentrel::reading
