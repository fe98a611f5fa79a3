#include <gtest/gtest.h>
#include <json/value.hpp>
#include <json/write.hpp>

namespace {

using json::Array;
using json::Object;
using json::Value;

TEST(Value, IntegersAreUnsignedFromZeroUpAndSignedBelow) {
    EXPECT_TRUE(Value(3).is(Value::Kind::Unsigned));
    EXPECT_TRUE(Value(std::int64_t{0}).is(Value::Kind::Unsigned));
    EXPECT_TRUE(Value(-3).is(Value::Kind::Signed));
    EXPECT_EQ(Value(std::int64_t{5}), Value(std::uint64_t{5}));
    EXPECT_NE(Value(5), Value(5.0));
    EXPECT_TRUE(Value("text").is(Value::Kind::String));
}

TEST(Object, KeepsKeysUniqueAndOrdered) {
    Object object;
    object.insert_or_assign("b", 1);
    object.insert_or_assign("a", 2);
    object.insert_or_assign("b", 3);
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object.begin()[0].key, "a");
    EXPECT_EQ(*object.find("b"), Value(3));
    EXPECT_EQ(object.find("c"), nullptr);

    const Object built({{"x", 1}, {"a", 2}, {"x", 3}});
    EXPECT_EQ(json::write(built), R"({"a":2,"x":3})");
}

TEST(Value, CopiesAreIndependent) {
    Object inner;
    inner.insert_or_assign("k", Array{1, 2});
    const Value original(Array{Value(inner), "s"});
    Value copy = original;
    EXPECT_EQ(copy, original);
    copy.as_array()[0].as_object().insert_or_assign("k", 0);
    EXPECT_NE(copy, original);
    EXPECT_EQ(json::write(original), R"([{"k":[1,2]},"s"])");
}

// Built in code, a value can nest far deeper than any parse allows; each operation walks it
// with a loop, so none of them can overflow the stack.
TEST(Value, DeepValuesAreCopiedComparedWrittenAndDestroyedWithoutRecursion) {
    constexpr std::size_t depth = 1'000'000;
    Value deep;
    for (std::size_t i = 0; i < depth; ++i) {
        if (i % 2 == 0) {
            Array array;
            array.push_back(std::move(deep));
            deep = Value(std::move(array));
        } else {
            Object object;
            object.insert_or_assign("k", std::move(deep));
            deep = Value(std::move(object));
        }
    }
    Value copy = deep;
    EXPECT_EQ(copy, deep);
    const std::string text = json::write(copy);
    EXPECT_EQ(text.size(), depth / 2 * (2 + 6) + 4);
    EXPECT_EQ(text.substr(0, 10), R"({"k":[{"k")");
}

} // namespace
