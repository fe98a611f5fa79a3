#include <gtest/gtest.h>
#include <text/wide.hpp>

namespace text {
namespace {

TEST(WideText, ConvertsUtf8AndUtf16BothWays) {
    EXPECT_EQ(to_wide("\u0394 preset \U0001F3B9"), L"\u0394 preset \U0001F3B9");
    EXPECT_EQ(from_wide(L"\u0394 preset \U0001F3B9"), "\u0394 preset \U0001F3B9");
    // A name on disk may hold a lone surrogate; it comes back with U+FFFD in its place.
    EXPECT_EQ(from_wide(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a\uFFFDb");
}

} // namespace
} // namespace text
