#include <algorithm>
#include <charconv>
#include <cstdint>
#include <json/cursor.hpp>
#include <limits>
#include <optional>
#include <system_error>

namespace json {
namespace {

bool is_digit(int byte) {
    return byte >= '0' && byte <= '9';
}

// The integer kinds of a number written without fraction and exponent; none when it fits
// neither (or is minus zero), so that it is read as a double.
std::optional<Token> integer_token(std::string_view digits, bool negative) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    for (const char digit : digits) {
        const auto value = static_cast<std::uint64_t>(digit - '0');
        if (magnitude > (max - value) / 10) return std::nullopt;
        magnitude = magnitude * 10 + value;
    }
    if (!negative) return Token{magnitude};
    constexpr std::uint64_t most_negative = std::uint64_t{1} << 63;
    if (magnitude == 0 || magnitude > most_negative) return std::nullopt;
    if (magnitude == most_negative) return Token{std::numeric_limits<std::int64_t>::min()};
    return Token{-static_cast<std::int64_t>(magnitude)};
}

// Whether a well-formed JSON number is below 1 in magnitude, from its digits and exponent: it
// tells a number too small for a double (which reads as zero) from one too large.
bool below_one(std::string_view number) {
    std::size_t i = number.front() == '-' ? 1 : 0;
    const std::size_t integer_start = i;
    while (i < number.size() && is_digit(number[i]))
        ++i;
    // Decimal exponent of the first significant digit.
    auto place = static_cast<std::int64_t>(i - integer_start) - 1;
    if (number[integer_start] == '0' && i < number.size() && number[i] == '.') {
        place = -1;
        for (++i; i < number.size() && number[i] == '0'; ++i)
            --place;
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E')
        ++i;
    std::int64_t exponent = 0;
    if (i < number.size()) {
        ++i;
        const bool negative = number[i] == '-';
        if (number[i] == '-' || number[i] == '+') ++i;
        constexpr std::int64_t cap = 1'000'000'000'000;
        for (; i < number.size(); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), cap);
        if (negative) exponent = -exponent;
    }
    return place + exponent < 0;
}

} // namespace

Result<Token, Error> Cursor::read_number() {
    const std::size_t start = offset_;
    const bool negative = peek() == '-';
    if (negative) bump();

    // Reads one or more digits, the first of which must be there.
    const auto digits = [this]() -> Result<void, Error> {
        if (at_end()) return fail(error_at_next("EOF while parsing a value"));
        if (!is_digit(peek())) return fail(error_at_next("invalid number"));
        while (is_digit(peek()))
            bump();
        return {};
    };

    if (peek() == '0') {
        bump();
        if (is_digit(peek())) return fail(error_at_next("invalid number"));
    } else if (auto integer = digits(); !integer) {
        return fail(std::move(integer).error());
    }
    const std::size_t integer_end = offset_;
    if (peek() == '.') {
        bump();
        if (auto fraction = digits(); !fraction) return fail(std::move(fraction).error());
    }
    if (peek() == 'e' || peek() == 'E') {
        bump();
        if (peek() == '+' || peek() == '-') bump();
        if (auto exponent = digits(); !exponent) return fail(std::move(exponent).error());
    }

    const std::string_view number = text_.substr(start, offset_ - start);
    if (integer_end == offset_) {
        const std::size_t digits_start = start + (negative ? 1 : 0);
        auto integer = integer_token(text_.substr(digits_start, offset_ - digits_start), negative);
        if (integer) return *integer;
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (!below_one(number)) return fail(error_at_last("number out of range"));
        value = negative ? -0.0 : 0.0;
    }
    return Token{value};
}

} // namespace json
