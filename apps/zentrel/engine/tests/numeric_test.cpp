#include "zentrel/numeric.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace zentrel {
namespace {

constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();
constexpr float inf_f = std::numeric_limits<float>::infinity();

TEST(Rng, FirstDrawFromOneIsTheKnownXorshiftValue) {
    // 1 ^ 1 << 13 = 0x2001; >> 17 changes nothing; 0x2001 ^ 0x2001 << 5 = 0x42021.
    Rng rng{1};
    EXPECT_EQ(rng.next(), 0x42021u);
    rng.state = 1;
    EXPECT_EQ(rng.unit(), 1056.0f / 16777216.0f); // 0x42021 >> 8 = 0x420
    rng.state = 1;
    EXPECT_EQ(rng.bipolar(), 2.0f * (1056.0f / 16777216.0f) - 1.0f);
}

TEST(Rng, EngineSeedGivesItsSequence) {
    Rng rng{0x2545F491u};
    EXPECT_EQ(rng.next(), 0xE124B63Au);
    EXPECT_EQ(rng.next(), 0x8B9A74ABu);
    rng.state = 0x2545F491u;
    EXPECT_EQ(rng.unit(), 14754998.0f * 0x1p-24f);
}

TEST(Rng, UnitsGiveTheDrawsAndTheStateOfAsManyUnitCalls) {
    // Runs too short for side-by-side chains, part of a block of chains (a whole number of
    // chains or not), a whole block, and more than one block with a part block or a short run
    // after it, from several states.
    for (const std::uint32_t seed : {1u, 0x2545F491u, 0x80000000u, 0xFFFFFFFFu}) {
        for (const std::size_t count : {0u, 1u, 7u, 31u, 32u, 37u, 40u, 64u, 100u, 130u}) {
            Rng one_by_one{seed};
            std::vector<float> expected(count);
            for (float& u : expected)
                u = one_by_one.unit();
            Rng chained{seed};
            std::vector<float> drawn(count, -1.0f);
            chained.units(drawn);
            EXPECT_EQ(drawn, expected) << seed << ", " << count << " draws";
            EXPECT_EQ(chained.state, one_by_one.state) << seed << ", " << count << " draws";
        }
    }
}

TEST(Numeric, FracTakesTheRemainderIntoZeroToOne) {
    EXPECT_EQ(frac(2.25f), 0.25f);
    EXPECT_EQ(frac(-0.25f), 0.75f);
    EXPECT_EQ(frac(-3.75), 0.25);
    EXPECT_EQ(frac(5.0), 0.0);
    // The plain arithmetic rounds a tiny negative remainder plus 1 up to exactly 1.
    EXPECT_EQ(frac(-1e-10f), 1.0f);
    EXPECT_EQ(frac(-1e-20), 1.0);
}

TEST(Numeric, ClampTestsTheLowerBoundFirstAndLetsNanPass) {
    struct Case {
        float x, lo, hi, expected;
    };
    for (const Case c : {Case{-2.0f, -1.0f, 1.0f, -1.0f}, Case{2.0f, -1.0f, 1.0f, 1.0f},
                         Case{0.5f, -1.0f, 1.0f, 0.5f}, Case{0.0f, 3.0f, 1.0f, 3.0f},
                         Case{5.0f, 3.0f, 1.0f, 1.0f}, Case{-inf_f, 0.0f, 1.0f, 0.0f}}) {
        EXPECT_EQ(clamp(c.x, c.lo, c.hi), c.expected) << c.x << " in " << c.lo << ".." << c.hi;
    }
    EXPECT_TRUE(std::isnan(clamp(nan_f, -1.0f, 1.0f)));
}

TEST(Numeric, MaxAndMinIgnoreNan) {
    EXPECT_EQ(max(nan_f, 0.0f), 0.0f);
    EXPECT_EQ(max(0.0f, nan_f), 0.0f);
    EXPECT_EQ(max(-1.0f, 0.0f), 0.0f);
    EXPECT_EQ(max(3.0, 1.0), 3.0);
    EXPECT_EQ(min(nan_f, 2.0f), 2.0f);
    EXPECT_EQ(min(2.0f, nan_f), 2.0f);
    EXPECT_EQ(min(2.0f, -1.0f), -1.0f);
    EXPECT_TRUE(std::isnan(max(nan_f, nan_f)));
}

TEST(Numeric, RoundingTakesHalvesAwayFromZero) {
    EXPECT_EQ(round_half_away(0.5f), 1.0f);
    EXPECT_EQ(round_half_away(-0.5f), -1.0f);
    EXPECT_EQ(round_half_away(2.5f), 3.0f);
    EXPECT_EQ(round_half_away(6.5f), 7.0f);
    EXPECT_EQ(round_half_away(2.4999998f), 2.0f);
}

TEST(Numeric, SaturatingCastBoundsEveryValue) {
    using I32 = std::numeric_limits<std::int32_t>;
    EXPECT_EQ(saturating_cast<std::int32_t>(nan_f), 0);
    EXPECT_EQ(saturating_cast<std::int32_t>(1.9f), 1);
    EXPECT_EQ(saturating_cast<std::int32_t>(-1.9f), -1);
    EXPECT_EQ(saturating_cast<std::int32_t>(2147483648.0f), I32::max());
    EXPECT_EQ(saturating_cast<std::int32_t>(2147483520.0f), 2147483520); // largest f32 below 2^31
    EXPECT_EQ(saturating_cast<std::int32_t>(-2147483648.0f), I32::min());
    EXPECT_EQ(saturating_cast<std::int32_t>(inf_f), I32::max());
    EXPECT_EQ(saturating_cast<std::int32_t>(-inf_f), I32::min());
    EXPECT_EQ(saturating_cast<std::int32_t>(2147483647.0), I32::max());
    EXPECT_EQ(saturating_cast<std::int32_t>(-2147483649.0), I32::min());

    EXPECT_EQ(saturating_cast<std::uint32_t>(-5.0f), 0u);
    EXPECT_EQ(saturating_cast<std::uint32_t>(-0.5f), 0u);
    EXPECT_EQ(saturating_cast<std::uint32_t>(nan_f), 0u);
    EXPECT_EQ(saturating_cast<std::uint32_t>(4294967296.0f), 4294967295u);
    EXPECT_EQ(saturating_cast<std::uint32_t>(270.99997f), 270u);
    EXPECT_EQ(saturating_cast<std::uint64_t>(1e30), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(saturating_cast<std::uint8_t>(300.0f), 255u);
}

} // namespace
} // namespace zentrel
