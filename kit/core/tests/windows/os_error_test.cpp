#include <core/platform/os_error.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace core::platform {
namespace {

TEST(OsErrorText, IsTheSystemMessageWithoutItsLineBreakAndTheCode) {
    const std::string text = os_error_text(2); // ERROR_FILE_NOT_FOUND
    EXPECT_THAT(text, ::testing::EndsWith(". (os error 2)"));
    EXPECT_THAT(text, ::testing::Not(::testing::StartsWith("Unknown error")));
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

} // namespace
} // namespace core::platform
