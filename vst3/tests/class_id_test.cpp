#include "class_id.hpp"

#include <gtest/gtest.h>

namespace {

using vst3_kit::class_id;

TEST(ClassId, IsTheFnv1a128HashOfTheClapId) {
    // Hashing nothing leaves the FNV-1a offset basis.
    const vst3::InterfaceId empty = class_id("");
    const unsigned char basis[16] = {0x6C, 0x62, 0x27, 0x2E, 0x07, 0xBB, 0x01, 0x42,
                                     0x62, 0xB8, 0x21, 0x75, 0x62, 0x95, 0xC5, 0x8D};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<unsigned char>(empty[i]), basis[i]) << i;
}

TEST(ClassId, StaysTheSameForAnIdAndDiffersBetweenIds) {
    EXPECT_EQ(class_id("app.korvane.zentrel.plugin"), class_id("app.korvane.zentrel.plugin"));
    EXPECT_NE(class_id("app.korvane.zentrel.plugin"), class_id("app.korvane.zentrel.plugim"));
    EXPECT_NE(class_id("a"), class_id("A"));
}

} // namespace
