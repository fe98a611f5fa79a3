/*
 * Tests json::parse and json::skip_value end to end: number typing, string decoding, duplicate
 * keys, whitespace, error positions and the nesting limit. One error table serves both parse and
 * skip_value, so both must give the same messages and positions. skip_value reads just one value,
 * so it may succeed where parse reports trailing characters.
 */
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <json/parse.hpp>
#include <json/walk.hpp>
#include <json/write.hpp>
#include <limits>
#include <string>

namespace {

using json::Value;
using Kind = json::Value::Kind;

// Same kind and, for doubles, the same bits (so that -0.0 differs from 0.0).
void expect_identical(const Value& actual, const Value& expected) {
    // ASSERT stops here on a kind mismatch, so the accessors below never meet the wrong kind.
    ASSERT_EQ(actual.kind(), expected.kind());
    if (actual.is(Kind::Float)) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.as_float()),
                  std::bit_cast<std::uint64_t>(expected.as_float()))
            << actual.as_float() << " vs " << expected.as_float();
    } else {
        // Other kinds use Value's operator==, which compares whole trees.
        EXPECT_EQ(actual, expected);
    }
}

struct NumberCase {
    std::string text;
    Value expected;
};

TEST(Parse, ClassifiesNumbersAsUnsignedSignedOrDouble) {
    constexpr auto u64_max = std::numeric_limits<std::uint64_t>::max();
    constexpr auto i64_min = std::numeric_limits<std::int64_t>::min();
    // Whole numbers become Unsigned up to 2^64-1 and Signed down to -2^63, and fall back to double
    // beyond those. -0 becomes -0.0 since no integer keeps the sign. Values too small for a double
    // become zero with their sign, even with a 20-digit exponent.
    const NumberCase cases[] = {
        {"0", Value(std::uint64_t{0})},
        {"7", Value(std::uint64_t{7})},
        {"18446744073709551615", Value(u64_max)},
        {"18446744073709551616", Value(18446744073709551616.0)},
        {"-1", Value(std::int64_t{-1})},
        {"-9223372036854775808", Value(i64_min)},
        {"-9223372036854775809", Value(-9223372036854775808.0)},
        {"-0", Value(-0.0)},
        {"1.0", Value(1.0)},
        {"1e2", Value(100.0)},
        {"1E+2", Value(100.0)},
        {"-2.5e-3", Value(-0.0025)},
        {"0.1", Value(0.1)},
        {"123456789012345678901234567890", Value(1.2345678901234568e29)},
        {"1.7976931348623157e308", Value(std::numeric_limits<double>::max())},
        {"4.9e-324", Value(std::numeric_limits<double>::denorm_min())},
        // Too small for a double: zero with the number's sign.
        {"1e-400", Value(0.0)},
        {"-1e-400", Value(-0.0)},
        {"0." + std::string(400, '0') + "1", Value(0.0)},
        {"1e-99999999999999999999", Value(0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = json::parse(c.text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().text();
        expect_identical(*parsed, c.expected);
    }
}

struct StringCase {
    const char* text;
    std::string expected;
};

TEST(Parse, DecodesStringEscapesAndKeepsUtf8) {
    const StringCase cases[] = {
        {R"("plain")", "plain"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\"\xF4\x8F\xBF\xBF\"", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = json::parse(c.text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().text();
        EXPECT_EQ(parsed->as_string(), c.expected);
    }
}

TEST(Parse, ObjectsHoldEachKeyOnceInByteOrderWithTheLastValue) {
    // a keeps 6 from its last occurrence. Keys come out in byte order, so the empty key leads and
    // é, whose UTF-8 bytes start above 0x7F, comes last.
    auto parsed = json::parse(R"({"b": 1, "a": 2, "é": 3, "z": 4, "ab": 5, "a": 6, "": 7})");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(json::write(*parsed), R"({"":7,"a":6,"ab":5,"b":1,"z":4,"é":3})");

    // The last repeat wins at every depth.
    auto nested = json::parse(R"([{"k": {"x": 1, "x": [2]}}])");
    ASSERT_TRUE(nested.ok());
    EXPECT_EQ(json::write(*nested), R"([{"k":{"x":[2]}}])");
}

TEST(Parse, AllowsWhitespaceAroundEveryToken) {
    // Space, tab, CR and LF are accepted between tokens and at both ends.
    auto parsed = json::parse(" \t\r\n{ \"a\" : [ 1 , true , null ] , \"b\" : { } } \r\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error().text();
    EXPECT_EQ(json::write(*parsed), R"({"a":[1,true,null],"b":{}})");
}

struct ErrorCase {
    std::string text;
    const char* message;
    std::size_t line;
    std::size_t column;
};

// Every syntax error, at the byte that broke the syntax (the last byte when the text ends).
const ErrorCase syntax_errors[] = {
    {"", "EOF while parsing a value", 1, 0},
    {"  \n ", "EOF while parsing a value", 2, 1},
    {"[1,\n", "EOF while parsing a value", 2, 0},
    {"\xEF\xBB\xBF{}", "expected value", 1, 1},
    {"+1", "expected value", 1, 1},
    {"[,1]", "expected value", 1, 2},
    {"nul", "EOF while parsing a value", 1, 3},
    {"nulx", "expected ident", 1, 4},
    {"[tru e]", "expected ident", 1, 5},
    {"[", "EOF while parsing a list", 1, 1},
    {"[1", "EOF while parsing a list", 1, 2},
    {"[1,", "EOF while parsing a value", 1, 3},
    {"[1 2]", "expected `,` or `]`", 1, 4},
    {"[1,]", "trailing comma", 1, 4},
    {"{", "EOF while parsing an object", 1, 1},
    {R"({"a")", "EOF while parsing an object", 1, 4},
    {R"({"a":)", "EOF while parsing a value", 1, 5},
    {R"({"a":1)", "EOF while parsing an object", 1, 6},
    {R"({"a":1,)", "EOF while parsing a value", 1, 7},
    {R"({"a" 1})", "expected `:`", 1, 6},
    {R"({"a":1 "b":2})", "expected `,` or `}`", 1, 8},
    {R"({"a":1,})", "trailing comma", 1, 8},
    {"{1:2}", "key must be a string", 1, 2},
    {R"({"a":1,2})", "key must be a string", 1, 8},
    {"{} x", "trailing characters", 1, 4},
    {"{}\n}", "trailing characters", 2, 1},
    {"1 2", "trailing characters", 1, 3},
    {"01", "invalid number", 1, 2},
    {"-", "EOF while parsing a value", 1, 1},
    {"-a", "invalid number", 1, 2},
    {"[-]", "invalid number", 1, 3},
    {"1.", "EOF while parsing a value", 1, 2},
    {"1.e5", "invalid number", 1, 3},
    {"1e", "EOF while parsing a value", 1, 2},
    {"[1e+]", "invalid number", 1, 5},
    {"1e400", "number out of range", 1, 5},
    {"[-1.5e308, -2e308]", "number out of range", 1, 17},
    {R"("abc)", "EOF while parsing a string", 1, 4},
    {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string", 1, 3},
    {std::string("\"a\0b\"", 5), "control character (\\u0000-\\u001F) found while parsing a string",
     1, 3},
    {R"("\x")", "invalid escape", 1, 3},
    {R"("\u12G4")", "invalid escape", 1, 6},
    {R"("\u12)", "EOF while parsing a string", 1, 5},
    {R"("\uD800")", "unexpected end of hex escape", 1, 8},
    {R"("\uD800\n")", "unexpected end of hex escape", 1, 9},
    {R"("\uD800\u0041")", "lone leading surrogate in hex escape", 1, 13},
    {R"("\uDC00")", "invalid unicode code point", 1, 7},
    {"\"\xC3\x28\"", "invalid unicode code point", 1, 3},
    {"\"\xC0\xAF\"", "invalid unicode code point", 1, 2},
    {"\"\x80\"", "invalid unicode code point", 1, 2},
    {"\"\xE0\x9F\xBF\"", "invalid unicode code point", 1, 3},
    {"\"\xED\xA0\x80\"", "invalid unicode code point", 1, 3},
    {"\"\xF4\x90\x80\x80\"", "invalid unicode code point", 1, 3},
    {"\"\xF5\x80\x80\x80\"", "invalid unicode code point", 1, 2},
    {"\"\xE2\x82", "EOF while parsing a string", 1, 3},
    // Columns count bytes; a carriage return is an ordinary byte.
    {"[\"\xC3\xA9\", x]", "expected value", 1, 8},
    {"\r\n  [1,\r\n x]", "expected value", 3, 2},
    {"[\r1 2]", "expected `,` or `]`", 1, 5},
};

TEST(Parse, ReportsEverySyntaxErrorAtItsByte) {
    for (const auto& c : syntax_errors) {
        SCOPED_TRACE(c.text);
        auto parsed = json::parse(c.text);
        ASSERT_FALSE(parsed.ok());
        // Errors compare by message and position together.
        EXPECT_EQ(parsed.error(), (json::Error{c.message, json::Position{c.line, c.column}}));
    }
}

TEST(SkipValue, ReportsTheSameSyntaxErrors) {
    for (const auto& c : syntax_errors) {
        SCOPED_TRACE(c.text);
        json::Cursor cursor(c.text);
        // skip_value stops after one value, so cases such as "1 2" succeed here. The trailing text
        // is then found by hand at the same position.
        auto skipped = json::skip_value(cursor);
        if (skipped.ok()) {
            // Only text after the value is left for the caller to refuse.
            cursor.skip_whitespace();
            EXPECT_EQ(c.message, std::string("trailing characters"));
            EXPECT_EQ(cursor.error_at_next("trailing characters").position,
                      (json::Position{c.line, c.column}));
        } else {
            EXPECT_EQ(skipped.error(), (json::Error{c.message, json::Position{c.line, c.column}}));
        }
    }
}

TEST(SkipValue, StopsRightAfterTheValue) {
    json::Cursor cursor(R"( [1, {"a": [2, "]"]}], "next")");
    ASSERT_TRUE(json::skip_value(cursor).ok());
    // Offset 21 is the comma right after the outer closing bracket. The "]" inside the string
    // closes nothing.
    EXPECT_EQ(cursor.offset(), 21u);
}

TEST(Parse, RefusesA128thNestingLevel) {
    // With parse's default limit, 127 levels pass and the 128th opening fails at its own bracket,
    // column 128.
    const std::string deepest_allowed = std::string(127, '[') + std::string(127, ']');
    EXPECT_TRUE(json::parse(deepest_allowed).ok());

    const std::string too_deep = std::string(128, '[') + std::string(128, ']');
    auto refused = json::parse(too_deep);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), (json::Error{"recursion limit exceeded", json::Position{1, 128}}));

    std::string objects;
    // Each {"a": is five bytes, so the 128th brace sits at column 127 * 5 + 1 = 636. The text is
    // never closed, yet the depth error comes first.
    for (int i = 0; i < 128; ++i)
        objects += R"({"a":)";
    auto refused_objects = json::parse(objects);
    ASSERT_FALSE(refused_objects.ok());
    EXPECT_EQ(refused_objects.error(),
              (json::Error{"recursion limit exceeded", json::Position{1, 127 * 5 + 1}}));
}

TEST(Parse, AMillionOpenBracketsGiveTheNestingError) {
    // The limit is reached long before the end of the text, so the error is about depth rather
    // than EOF.
    const std::string text(1'000'000, '[');
    auto parsed = json::parse(text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), (json::Error{"recursion limit exceeded", json::Position{1, 128}}));
}

TEST(SkipValue, NestsToAnyDepthWithoutRecursion) {
    // Unbounded depth: the unclosed text fails with EOF at its last byte, column depth, and the
    // closed text must be consumed to its very end.
    constexpr std::size_t depth = 1'000'000;
    const std::string open(depth, '[');
    json::Cursor unclosed(open);
    auto skipped = json::skip_value(unclosed);
    ASSERT_FALSE(skipped.ok());
    EXPECT_EQ(skipped.error(), (json::Error{"EOF while parsing a list", json::Position{1, depth}}));

    const std::string closed = open + std::string(depth, ']');
    json::Cursor cursor(closed);
    EXPECT_TRUE(json::skip_value(cursor).ok());
    EXPECT_TRUE(cursor.at_end());
}

} // namespace
