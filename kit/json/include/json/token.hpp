#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace json {

struct ArrayBegin {
    bool operator==(const ArrayBegin&) const = default;
};
struct ObjectBegin {
    bool operator==(const ObjectBegin&) const = default;
};

// A JSON value as it is first met: a scalar whole, or only the fact that an array or an object
// begins. Integers from 0 up are unsigned, negative integers signed; every other number (with a
// fraction or an exponent, minus zero, integers beyond both 64-bit ranges) is a double.
using Token = std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double,
                           std::string_view, ArrayBegin, ObjectBegin>;

} // namespace json
