#pragma once

#include <cstddef>
#include <json/error.hpp>
#include <json/result.hpp>
#include <json/token.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace json {

// The lexing half of the JSON reader: a position in a UTF-8 text, whitespace, tokens, strings,
// numbers, the separators of arrays and objects, and errors that point at a byte of the text.
// Syntax errors point at the byte that broke the syntax, or at the last byte when the text ends.
class Cursor {
public:
    static constexpr int end = -1;

    explicit Cursor(std::string_view text) : text_(text) {}

    // Number of bytes read so far.
    std::size_t offset() const { return offset_; }
    bool at_end() const { return offset_ == text_.size(); }
    // The next byte (0 to 255), or `end`.
    int peek() const { return at_end() ? end : static_cast<unsigned char>(text_[offset_]); }
    void bump() { ++offset_; }
    // Skips space, tab, line feed and carriage return.
    void skip_whitespace();

    // Skips whitespace and reads the token that starts the next value. A scalar is read whole;
    // the bracket or brace that opens an array or object is left unread.
    Result<Token, Error> next_token();
    // Reads the string whose opening quote is the next byte. The view points into the text, or,
    // when the string holds escapes, into a scratch buffer that the next string read reuses.
    Result<std::string_view, Error> read_string();

    // Inside an array, after its opening bracket (`first`) or after an element: whether another
    // element follows. A separating comma is read; the closing bracket is left unread.
    Result<bool, Error> more_elements(bool first);
    // Inside an object, after its opening brace (`first`) or after a member's value: the key
    // of the next member (read as by read_string), or none at the closing brace, which is left
    // unread. A separating comma is read.
    Result<std::optional<std::string_view>, Error> next_key(bool first);
    // Skips whitespace and reads the colon after an object key.
    Result<void, Error> expect_colon();

    // An error at the next byte, or at the last byte when the text has ended.
    Error error_at_next(std::string message) const;
    // An error at the last byte read.
    Error error_at_last(std::string message) const;
    // The position of the last byte of the first `consumed` bytes of the text.
    Position position_of(std::size_t consumed) const;

private:
    Result<Token, Error> read_number();
    Result<Token, Error> read_word(std::string_view word, Token token);
    Result<void, Error> read_escape();
    Result<char32_t, Error> read_hex_unit();
    Result<void, Error> skip_utf8_sequence();

    std::string_view text_;
    std::size_t offset_ = 0;
    std::string scratch_;
};

} // namespace json
