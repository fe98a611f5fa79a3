#include <gtest/gtest.h>
#include <string>
#include <text/utf8.hpp>

namespace text {
namespace {

TEST(Utf8, ReplacesEachMaximalIllFormedSubpart) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        // The Unicode Standard's own example of U+FFFD substitution.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
        {"\xC0\xAF", "\uFFFD\uFFFD"},                     // overlong slash
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE2\x82", "\uFFFD"},                           // cut short
        {"\u0394 \U0010FFFF", "\u0394 \U0010FFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_valid_utf8(c.bytes), c.text);
        EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.text);
    }
}

} // namespace
} // namespace text
