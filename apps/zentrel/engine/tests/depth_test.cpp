/*
 * Tests how deeply nested JSON the patch reader and the plain value parser accept. A value under
 * an unknown top-level key is skipped at any depth. Under a route or a shape, an unknown key's
 * value is collected and counts against a budget of 127 open levels, the enclosing records and
 * lists included. Past that budget, both readers report "recursion limit exceeded" at the column
 * of the opening bracket that crossed it.
 */
#include <gtest/gtest.h>
#include <json/parse.hpp>
#include <string>
#include <zentrel/patch.hpp>

namespace {

using zentrel::Patch;

// Balanced brackets, so depth 3 gives "[[[]]]".
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A route holding an unknown key `x` whose value is `value`; the route stands at depth 3.
std::string route_holding(const std::string& value) {
    return R"({"sources": [], "outputs": [], "routes": [{"from": 0, "amount": 1, "to": 1, "index": 0, "x": )" +
           value + "}]}";
}

// A shape object holding an unknown key `x` whose value is `value`; the shape stands at depth 4.
std::string shape_holding(const std::string& value) {
    return R"({"outputs": [], "sources": [{"rate": ["free", 1], "shape": {"kind": "sine", "x": )" +
           value + "}}]}";
}

TEST(TextReader, SkipsValuesUnderUnknownKeysNestedToAnyDepth) {
    // Both depths are past the 127-level budget, so being accepted shows that the value was
    // skipped rather than counted.
    for (const std::size_t depth : {200u, 1'000'000u}) {
        const std::string text =
            R"({"sources": [], "x": )" + nested_arrays(depth) + R"(, "outputs": []})";
        auto read = Patch::from_json_text(text);
        EXPECT_TRUE(read.ok()) << read.error();
    }
}

TEST(TextReader, CollectedKeysTakeFromTheNestingBudget) {
    // Records, lists and variants above the key take their levels; at most 127 are open.
    const std::pair<std::string (*)(const std::string&), std::size_t> holders[] = {
        {route_holding, 3}, {shape_holding, 4}};
    for (const auto& [holding, levels_above] : holders) {
        // For a route, the object, the routes list and the route record take 3 levels. That leaves
        // 124 arrays allowed, and 125 are refused.
        const std::size_t most = 127 - levels_above;
        EXPECT_TRUE(Patch::from_json_text(holding(nested_arrays(most))).ok());

        const std::string too_deep = holding(nested_arrays(most + 1));
        SCOPED_TRACE(too_deep);
        auto refused = Patch::from_json_text(too_deep);
        ASSERT_FALSE(refused.ok());
        // Adding most to the index of the first bracket after "x" gives the 0-based index of the
        // bracket one level too deep. The position's column is 1-based, hence the + 1.
        const std::size_t last_opening = too_deep.find('[', too_deep.find("\"x\"")) + most;
        EXPECT_EQ(refused.error(),
                  (json::Error{"recursion limit exceeded", json::Position{1, last_opening + 1}}));
    }
}

TEST(TextReader, AMillionNestedArraysUnderAPatchKeyGiveTheNestingError) {
    // The brackets are never closed, yet the expected error is the nesting one, not one about
    // unfinished text.
    const std::string million(1'000'000, '[');
    const std::string under_route = route_holding(million);
    const std::string under_shape = shape_holding(million);
    for (const std::string& text : {under_route, under_shape}) {
        auto refused = Patch::from_json_text(text);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, "recursion limit exceeded");
    }
}

TEST(ValueReader, TheParseBeforeItLimitsEveryValue) {
    const std::string text =
        R"({"sources": [], "x": )" + std::string(1'000'000, '[') + R"(, "outputs": []})";
    auto parsed = json::parse(text);
    ASSERT_FALSE(parsed.ok());
    // The first bracket sits at column 22, and the outer object already holds one level. So the
    // 127th bracket, at column 21 + 127 = 148, is the one refused.
    EXPECT_EQ(parsed.error(),
              (json::Error{"recursion limit exceeded", json::Position{1, 21 + 127}}));
}

} // namespace
