/*
 * Turns one JSON token into a scalar patch field, choosing by which alternative the token holds.
 * Each convert either writes `out` and returns an empty Status, or leaves `out` untouched and
 * returns a data error with no position. to_f32 serves only the double case of the float overload.
 */
#include "number_conversion.hpp"

#include <cmath>
#include <limits>

namespace zentrel::reading {

float to_f32(double number) {
    constexpr float largest = std::numeric_limits<float>::max();
    // Beyond the largest f32 a double still rounds to it up to half a unit in the last place.
    constexpr double rounds_to_infinity = 0x1.ffffffp127;
    // The test is negated so that a NaN, for which every comparison is false, goes to the plain
    // cast along with every in-range value.
    if (!(std::fabs(number) > largest)) return static_cast<float>(number);
    // Worked case: 0x1.fffffe8p127 is above the largest f32 but below the bound, so it becomes the
    // largest f32. 0x1p128 and anything beyond it gives infinity, and so does a double exactly at
    // the bound, because the test is strict.
    const float magnitude =
        std::fabs(number) < rounds_to_infinity ? largest : std::numeric_limits<float>::infinity();
    return number < 0 ? -magnitude : magnitude;
}

Status convert(const json::Token& found, float& out) {
    if (const auto* u = std::get_if<std::uint64_t>(&found)) {
        out = static_cast<float>(*u);
    } else if (const auto* i = std::get_if<std::int64_t>(&found)) {
        out = static_cast<float>(*i);
    } else if (const auto* d = std::get_if<double>(&found)) {
        out = to_f32(*d);
    } else {
        return json::fail(invalid_type(found, "f32"));
    }
    return {};
}

Status convert(const json::Token& found, std::uint8_t& out) {
    // 300 as an unsigned token fails here and, being an integer, is reported below as an invalid
    // value. A double such as 1.0 is reported as an invalid type.
    if (const auto* u = std::get_if<std::uint64_t>(&found); u && *u <= 255) {
        out = static_cast<std::uint8_t>(*u);
        return {};
    }
    if (std::holds_alternative<std::uint64_t>(found) || std::holds_alternative<std::int64_t>(found))
        return json::fail(invalid_value(found, "u8"));
    return json::fail(invalid_type(found, "u8"));
}

Status convert(const json::Token& found, std::uint64_t& out) {
    if (const auto* u = std::get_if<std::uint64_t>(&found)) {
        out = *u;
        return {};
    }
    // An int64 token is an integer, so it is refused as a value rather than as a type.
    if (std::holds_alternative<std::int64_t>(found))
        return json::fail(invalid_value(found, "usize"));
    return json::fail(invalid_type(found, "usize"));
}

Status convert(const json::Token& found, bool& out) {
    if (const auto* b = std::get_if<bool>(&found)) {
        out = *b;
        return {};
    }
    return json::fail(invalid_type(found, "a boolean"));
}

Status convert(const json::Token& found, std::string& out) {
    if (const auto* s = std::get_if<std::string_view>(&found)) {
        out.assign(*s);
        return {};
    }
    return json::fail(invalid_type(found, "a string"));
}

} // namespace zentrel::reading
