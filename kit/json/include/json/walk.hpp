#pragma once

#include <cstddef>
#include <json/cursor.hpp>
#include <string_view>

namespace json {

// Readers refuse to open a 128th level of nested arrays and objects.
inline constexpr std::size_t nesting_budget = 128;

// Receives what walk_value meets, in text order.
class Sink {
public:
    // A scalar, or the start of an array or object.
    virtual void token(const Token& token) = 0;
    // The key of the next member of the innermost open object.
    virtual void key(std::string_view key) = 0;
    // The end of the innermost open array or object.
    virtual void end() = 0;

protected:
    ~Sink() = default;
};

// Reads one whole value from the cursor, with a loop instead of recursion. Each array or object
// that is opened takes one from `depth_budget`; opening one when the budget is down to 1 fails
// with "recursion limit exceeded" at its bracket or brace.
Result<void, Error> walk_value(Cursor& cursor, Sink& sink, std::size_t depth_budget);

// Reads one whole value for its syntax only; it may nest to any depth.
Result<void, Error> skip_value(Cursor& cursor);

} // namespace json
