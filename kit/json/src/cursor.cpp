#include <algorithm>
#include <json/cursor.hpp>

namespace json {

void Cursor::skip_whitespace() {
    while (!at_end()) {
        const char byte = text_[offset_];
        if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r') return;
        ++offset_;
    }
}

Result<Token, Error> Cursor::next_token() {
    skip_whitespace();
    const int byte = peek();
    switch (byte) {
    case end:
        return fail(error_at_next("EOF while parsing a value"));
    case '"': {
        auto string = read_string();
        if (!string) return fail(std::move(string).error());
        return Token{*string};
    }
    case '[':
        return Token{ArrayBegin{}};
    case '{':
        return Token{ObjectBegin{}};
    case 't':
        return read_word("true", Token{true});
    case 'f':
        return read_word("false", Token{false});
    case 'n':
        return read_word("null", Token{nullptr});
    default:
        if (byte == '-' || (byte >= '0' && byte <= '9')) return read_number();
        return fail(error_at_next("expected value"));
    }
}

Result<Token, Error> Cursor::read_word(std::string_view word, Token token) {
    for (const char expected : word) {
        if (at_end()) return fail(error_at_next("EOF while parsing a value"));
        if (text_[offset_] != expected) return fail(error_at_next("expected ident"));
        bump();
    }
    return token;
}

Result<bool, Error> Cursor::more_elements(bool first) {
    skip_whitespace();
    if (peek() == ']') return false;
    if (at_end()) return fail(error_at_next("EOF while parsing a list"));
    if (first) return true;
    if (peek() != ',') return fail(error_at_next("expected `,` or `]`"));
    bump();
    skip_whitespace();
    if (peek() == ']') return fail(error_at_next("trailing comma"));
    return true;
}

Result<std::optional<std::string_view>, Error> Cursor::next_key(bool first) {
    skip_whitespace();
    if (peek() == '}') return std::optional<std::string_view>{};
    if (at_end()) return fail(error_at_next("EOF while parsing an object"));
    if (!first) {
        if (peek() != ',') return fail(error_at_next("expected `,` or `}`"));
        bump();
        skip_whitespace();
        if (peek() == '}') return fail(error_at_next("trailing comma"));
        if (at_end()) return fail(error_at_next("EOF while parsing a value"));
    }
    if (peek() != '"') return fail(error_at_next("key must be a string"));
    auto key = read_string();
    if (!key) return fail(std::move(key).error());
    return std::optional<std::string_view>{*key};
}

Result<void, Error> Cursor::expect_colon() {
    skip_whitespace();
    if (peek() == ':') {
        bump();
        return {};
    }
    if (at_end()) return fail(error_at_next("EOF while parsing an object"));
    return fail(error_at_next("expected `:`"));
}

Error Cursor::error_at_next(std::string message) const {
    return {std::move(message), position_of(std::min(offset_ + 1, text_.size()))};
}

Error Cursor::error_at_last(std::string message) const {
    return {std::move(message), position_of(offset_)};
}

Position Cursor::position_of(std::size_t consumed) const {
    const std::string_view before = text_.substr(0, consumed);
    const std::size_t last_line_feed = before.rfind('\n');
    Position position;
    position.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    position.column =
        last_line_feed == std::string_view::npos ? consumed : consumed - last_line_feed - 1;
    return position;
}

} // namespace json
