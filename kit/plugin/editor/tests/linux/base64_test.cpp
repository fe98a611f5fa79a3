#include "base64.hpp"

#include <gtest/gtest.h>

namespace editor::chromium {
namespace {

std::span<const std::byte> bytes_of(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// The test vectors of the base64 standard, both ways.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string_view("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64_encode(bytes_of(plain)), encoded) << encoded;
        EXPECT_EQ(base64_decode(encoded), std::string(plain)) << encoded;
    }
}

TEST(Base64, RefusesTextThatIsNotPaddedBase64) {
    for (const std::string_view text : {"Zg=", "Zg", "Z===", "=Zg=", "Zm9v!A==", "Zg==Zm8="}) {
        EXPECT_EQ(base64_decode(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace editor::chromium
