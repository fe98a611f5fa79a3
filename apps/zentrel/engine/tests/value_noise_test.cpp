/*
 * Checks value_noise_3d at lattice points, where it returns each point's hashed value, and between
 * points, where corners blend through a fade. It also checks a sampled line, where the value must
 * stay in [-1, 1].
 */
#include "zentrel/value_noise.hpp"

#include <gtest/gtest.h>

namespace zentrel {
namespace {

TEST(ValueNoise, LatticePointsTakeTheirHashedValue) {
    struct Case {
        float x, y, z, expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, -1.0f}, // every hash is 0
        {1.0f, 0.0f, 0.0f, 0.20006108f},
        {-1.0f, 2.0f, 3.0f, -0.88198674f},
        // Coordinates beyond the 32-bit range saturate to its bounds.
        {3e9f, 0.0f, 0.0f, -0.23479056f},
        {-1e10f, 5.0f, -7.0f, 0.24806595f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(value_noise_3d(c.x, c.y, c.z), c.expected)
            << c.x << " " << c.y << " " << c.z;
}

TEST(ValueNoise, BetweenPointsTheFadedBlend) {
    // fade(0.5) = 0.5: half-way between the corner values, along x and across cells below 0.
    EXPECT_FLOAT_EQ(value_noise_3d(0.5f, 0.0f, 0.0f), -0.39996946f);
    EXPECT_FLOAT_EQ(value_noise_3d(-0.5f, 0.0f, 0.0f), -0.41683072f);
    EXPECT_FLOAT_EQ(value_noise_3d(0.25f, 0.5f, 0.75f), -0.091029122f);
    EXPECT_FLOAT_EQ(value_noise_3d(-3.3f, 7.9f, -0.1f), -0.61772871f);
}

TEST(ValueNoise, StaysWithinMinusOneToOneAndIsContinuous) {
    // Gives 400 samples with x from -27.4 to about 27.26. y and z follow x on other slopes, so the
    // path crosses many cell borders on every axis.
    for (int i = -200; i < 200; ++i) {
        const float x = static_cast<float>(i) * 0.137f;
        const float v = value_noise_3d(x, x * 0.71f - 3.0f, 2.0f - x * 0.3f);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
        // A step of 1e-4 in x may move the result by at most 1e-3, which a jump at a cell border
        // would break.
        EXPECT_NEAR(value_noise_3d(x + 1e-4f, x * 0.71f - 3.0f, 2.0f - x * 0.3f), v, 1e-3f);
    }
}

} // namespace
} // namespace zentrel
