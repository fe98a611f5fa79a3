#pragma once

#include <json/value.hpp>
#include <string>
#include <variant>

namespace core {

// A page command that failed, with the text the page shows.
struct CommandError {
    std::string text;
    bool operator==(const CommandError&) const = default;
};

// The handler does not know the command; the next handler in the chain is asked.
struct NotHandled {
    bool operator==(const NotHandled&) const = default;
};

// What one command handler made of a page call: the reply's value, its error, or a pass to the
// next handler.
using CommandOutcome = std::variant<json::Value, CommandError, NotHandled>;

} // namespace core
