#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <json/parse.hpp>
#include <json/write.hpp>
#include <limits>

namespace {

using json::Array;
using json::Object;
using json::Value;

Object object_of(std::initializer_list<std::pair<const char*, Value>> members) {
    Object object;
    for (const auto& [key, value] : members)
        object.insert_or_assign(key, value);
    return object;
}

struct WriteCase {
    Value value;
    const char* expected;
};

TEST(Write, WritesCompactTextWithSortedKeys) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const WriteCase cases[] = {
        {Value(), "null"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(0), "0"},
        {Value(-5), "-5"},
        {Value(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        // Doubles stay doubles when read back: 120.0 is not written as the integer 120.
        {Value(120.0), "120.0"},
        {Value(0.1), "0.1"},
        {Value(-0.0), "-0.0"},
        {Value(1e16), "1e16"},
        {Value(2.5e-6), "2.5e-6"},
        // An f32 goes out through its exact double value.
        {Value(static_cast<double>(0.1f)), "0.10000000149011612"},
        {Value(infinity), "null"},
        {Value(-infinity), "null"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Value("a\"b\\c/\n\t\b\f\r\x01\x1f\xC3\xA9"), R"("a\"b\\c/\n\t\b\f\r\u0001\u001f)"
                                                      "\xC3\xA9\""},
        {Value(Array{}), "[]"},
        {Value(Object{}), "{}"},
        {Value(Array{1, "x", Array{}, Object{}}), R"([1,"x",[],{}])"},
        {Value(object_of({{"version", 1}, {"patch", nullptr}})), R"({"patch":null,"version":1})"},
        {Value(object_of(
             {{"value", nullptr},
              {"type", "reply"},
              {"ok", true},
              {"id", 7},
              {"nested", object_of({{"z", 1}, {"a", Array{object_of({{"y", 2}, {"b", 3}})}}})}})),
         R"({"id":7,"nested":{"a":[{"b":3,"y":2}],"z":1},"ok":true,"type":"reply","value":null})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::write(c.value), c.expected);
    }
}

TEST(Write, ParsedTextComesBackCanonical) {
    const std::pair<const char*, const char*> cases[] = {
        {R"( { "b" : [1, -2, 3.0, 1e2, -0, 18446744073709551616], "a": "x\u0041\/" } )",
         R"({"a":"xA/","b":[1,-2,3.0,100.0,-0.0,1.8446744073709552e19]})"},
        {R"({"tempo": 120, "sources": [], "outputs": [{"cc": 7, "hold": 0.25}]})",
         R"({"outputs":[{"cc":7,"hold":0.25}],"sources":[],"tempo":120})"},
    };
    for (const auto& [text, canonical] : cases) {
        auto parsed = json::parse(text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().text();
        const std::string written = json::write(*parsed);
        EXPECT_EQ(written, canonical);
        auto again = json::parse(written);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(*again, *parsed);
        EXPECT_EQ(json::write(*again), written);
    }
}

TEST(Write, DoublesReadBackToTheSameBits) {
    const double numbers[] = {0.1,
                              1.0 / 3.0,
                              -2.0 / 3.0,
                              123456.789,
                              1e-5,
                              9.999999999999999e-6,
                              9999999999999998.0,
                              1e16,
                              5e-324,
                              2.2250738585072014e-308,
                              std::numeric_limits<double>::max(),
                              -0.0,
                              static_cast<double>(16777217.0f),
                              4.35,
                              1e23};
    for (const double number : numbers) {
        const std::string written = json::write(Value(number));
        SCOPED_TRACE(written);
        auto parsed = json::parse(written);
        ASSERT_TRUE(parsed.ok());
        ASSERT_TRUE(parsed->is(Value::Kind::Float));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(parsed->as_float()),
                  std::bit_cast<std::uint64_t>(number));
    }
}

} // namespace
