#include <gtest/gtest.h>
#include <json/result.hpp>
#include <string>

namespace {

json::Result<std::string, std::string> halve_text(int n) {
    if (n % 2 != 0) return json::fail(std::to_string(n) + " is odd");
    return std::to_string(n / 2);
}

TEST(Result, HoldsValueOrFailureOfTheSameType) {
    auto even = halve_text(10);
    ASSERT_TRUE(even.ok());
    EXPECT_EQ(*even, "5");

    auto odd = halve_text(7);
    ASSERT_FALSE(odd.ok());
    EXPECT_EQ(odd.error(), "7 is odd");
}

json::Result<void, std::string> check_even(int n) {
    if (n % 2 != 0) return json::fail(std::to_string(n) + " is odd");
    return {};
}

TEST(Result, VoidResultIsSuccessOrFailure) {
    EXPECT_TRUE(check_even(4).ok());
    auto odd = check_even(3);
    ASSERT_FALSE(odd.ok());
    EXPECT_EQ(odd.error(), "3 is odd");
}

} // namespace
