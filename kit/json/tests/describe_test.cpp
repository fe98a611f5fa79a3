/*
 * Tests the text helpers used in messages: float_text for its plain and scientific forms, describe
 * for each token kind, quote_string for escaping, accepted_names for one, two or many names, and
 * Error::text with and without a position.
 */
#include <array>
#include <gtest/gtest.h>
#include <json/describe.hpp>
#include <json/error.hpp>
#include <json/float_text.hpp>
#include <limits>

namespace {

TEST(FloatText, WritesShortestPlainOrScientificForms) {
    // Cases sit on both edges of the plain range: 0.00001 stays plain but 0.0000099 turns
    // scientific, and 9999999999999998.0 stays plain while 1e16 does not. 0.1f widened to double
    // prints the digits of that double, not 0.1.
    const std::pair<double, const char*> cases[] = {
        {1.0, "1.0"},
        {0.5, "0.5"},
        {100.0, "100.0"},
        {0.00001, "0.00001"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {1e16, "1e16"},
        {1.5e300, "1.5e300"},
        {1e-7, "1e-7"},
        {2.5e-6, "2.5e-6"},
        {1e20, "1e20"},
        {-1.25e-10, "-1.25e-10"},
        {9999999999999998.0, "9999999999999998.0"},
        {0.0000099, "9.9e-6"},
        {0.000015, "0.000015"},
        {123.456, "123.456"},
        {-42.0, "-42.0"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(json::float_text(number), expected);
}

TEST(Describe, NamesTheValueThatWasFound) {
    // Both integer alternatives read integer, while 1.0 and -0.0 keep their float form.
    const std::pair<json::Token, const char*> cases[] = {
        {json::Token{true}, "boolean `true`"},
        {json::Token{false}, "boolean `false`"},
        {json::Token{std::uint64_t{300}}, "integer `300`"},
        {json::Token{std::int64_t{-1}}, "integer `-1`"},
        {json::Token{1.0}, "floating point `1.0`"},
        {json::Token{-0.0}, "floating point `-0.0`"},
        {json::Token{1e20}, "floating point `1e20`"},
        {json::Token{std::string_view("7")}, "string \"7\""},
        {json::Token{nullptr}, "null"},
        {json::Token{json::ArrayBegin{}}, "sequence"},
        {json::Token{json::ObjectBegin{}}, "map"},
    };
    for (const auto& [token, expected] : cases)
        EXPECT_EQ(json::describe(token), expected);
}

TEST(QuoteString, EscapesQuotesBackslashesAndControlCharacters) {
    const std::pair<std::string, const char*> cases[] = {
        {"sine", R"("sine")"},
        {R"(a"b\c)", R"("a\"b\\c")"},
        {std::string("\t\n\r\0", 4), R"("\t\n\r\0")"},
        {"\x1b\x01\x7f", R"("\u{1b}\u{1}\u{7f}")"},
        {"\xC2\x85", R"("\u{85}")"},
        // Everything else stands as it is, also outside ASCII.
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC2\xA0/'",
         "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC2\xA0/'\""},
    };
    for (const auto& [string, expected] : cases)
        EXPECT_EQ(json::quote_string(string), expected);
}

TEST(AcceptedNames, WritesOneTwoOrManyNames) {
    constexpr std::array<std::string_view, 1> one{"free"};
    constexpr std::array<std::string_view, 2> two{"free", "sync"};
    constexpr std::array<std::string_view, 3> three{"cc", "bend", "pressure"};
    EXPECT_EQ(json::accepted_names(one), "`free`");
    EXPECT_EQ(json::accepted_names(two), "`free` or `sync`");
    EXPECT_EQ(json::accepted_names(three), "one of `cc`, `bend`, `pressure`");
}

TEST(ErrorText, AppendsThePositionWhenThereIsOne) {
    EXPECT_EQ((json::Error{"trailing comma", json::Position{1, 45}}).text(),
              "trailing comma at line 1 column 45");
    EXPECT_EQ((json::Error{"missing field `sources`", std::nullopt}).text(),
              "missing field `sources`");
}

} // namespace
