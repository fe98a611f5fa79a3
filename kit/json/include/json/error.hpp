#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace json {

// A place in a text: the line counted from 1, the column in bytes from the start of that line
// up to and including the byte (0 when the text is empty or the byte is a line feed).
struct Position {
    std::size_t line = 1;
    std::size_t column = 0;
    bool operator==(const Position&) const = default;
};

// Why a text or value could not be read: a short message and, for errors found in a text, where.
struct Error {
    std::string message;
    std::optional<Position> position;
    bool operator==(const Error&) const = default;

    // The message, followed by " at line L column C" when the error has a position.
    std::string text() const;
};

// Writes the error's text.
std::ostream& operator<<(std::ostream& out, const Error& error);

} // namespace json
