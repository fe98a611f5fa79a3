#include "chaos_test_support.hpp"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace zentrel {
namespace {

using testing::after_draws;
using testing::as;
using testing::tick;
using Lattice = ChaosState::Lattice;

constexpr std::uint32_t centre = 135;

bool flat(std::span<const float, hex_points> heights) {
    return std::all_of(heights.begin(), heights.end(), [](float h) { return h == 0.0f; });
}

TEST(LatticeField, ANewSurfaceIsFlatAndReadsZero) {
    for (const ChaosKind kind : {ChaosKind::Rain, ChaosKind::Wave}) {
        ChaosState state(kind, 1);
        auto& lattice = as<Lattice>(state);
        EXPECT_EQ(lattice.wave, kind == ChaosKind::Wave);
        EXPECT_EQ(lattice.fraction, 0.0f);
        EXPECT_EQ(lattice.clock, 0.0f);
        EXPECT_EQ(lattice.probe_spread, -1.0f);
        EXPECT_THAT(lattice.probes, ::testing::Each(0u));
        EXPECT_TRUE(flat(lattice.current()));
        EXPECT_TRUE(flat(lattice.previous()));
        Rng rng{1};
        EXPECT_EQ(state.step(tick(0.0f, 0.6f, 0.4f), rng), (Taps{0.0f, 0.0f, 0.0f, 0.0f}));
    }
}

TEST(LatticeField, ProbesMoveOutwardsWithSpread) {
    struct Case {
        float spread;
        std::array<std::uint32_t, 4> probes;
    };
    // Spread 1 puts the probes 3.2 from the centre in the four probe directions: the nearest
    // points are (5, 3), (-7, 8), (-5, -3) and (7, -8).
    const Case cases[] = {{0.0f, {centre, centre, centre, centre}},
                          {1.0f, {194, 252, 76, 18}},
                          {0.5f, {174, 202, 96, 68}}};
    ChaosState state(ChaosKind::Rain, 1);
    Rng rng{1};
    for (const Case& c : cases) {
        (void)state.step(tick(0.0f, 0.5f, 0.5f, c.spread), rng);
        EXPECT_EQ(as<Lattice>(state).probes, c.probes) << c.spread;
        EXPECT_EQ(as<Lattice>(state).probe_spread, c.spread);
    }
}

TEST(LatticeField, ARainDropAndOneSimulationStep) {
    // rate 25: 25 x 40 x 0.001 = exactly one simulation step; the clock set to 1 makes one drop.
    // Rng{1} draws u = 1056 x 2^-24: point 0, whose neighbours are 1, 11 and 10. a 1: damp 0.997.
    ChaosState state(ChaosKind::Rain, 1);
    auto& lattice = as<Lattice>(state);
    lattice.clock = 1.0f;
    Rng rng{1};
    const Taps taps = state.step(tick(25.0f, 1.0f, 0.0f, 0.0f), rng);
    EXPECT_EQ(rng.state, after_draws(1, 1));
    EXPECT_NEAR(lattice.clock, 0.0025f, 1e-6f); // 1.0025 in f32, less the drop
    EXPECT_EQ(lattice.fraction, 0.0f);
    // The previous heights are the drop itself.
    EXPECT_EQ(lattice.previous()[0], -1.2f);
    EXPECT_EQ(lattice.previous()[1], -0.6f);
    EXPECT_EQ(lattice.previous()[10], -0.6f);
    EXPECT_EQ(lattice.previous()[11], -0.6f);
    EXPECT_EQ(lattice.previous()[2], 0.0f);
    // The new heights, less their mean (-0.015592252).
    EXPECT_FLOAT_EQ(lattice.current()[0], -1.2426080f);
    EXPECT_FLOAT_EQ(lattice.current()[1], -0.74850780f);
    EXPECT_FLOAT_EQ(lattice.current()[10], -0.74850780f);
    EXPECT_FLOAT_EQ(lattice.current()[11], -0.70350778f);
    EXPECT_FLOAT_EQ(lattice.current()[2], -0.11940775f);
    EXPECT_FLOAT_EQ(lattice.current()[centre], 0.015592252f);
    // Fraction 0 reads the previous heights: the centre was still flat.
    EXPECT_EQ(taps, (Taps{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(LatticeField, AWavePushLiftsTheBandAlongOneEdge) {
    struct Case {
        float b;
        std::size_t lifted;
    };
    // b 0.25 comes from below: rows -9 and -8 (10 + 11 points) lie within 0.45 of the lowest.
    // b 0 comes from the left: the six points with q + r/2 of -9, -8.5 or -8.
    for (const Case c : {Case{0.25f, 21}, Case{0.0f, 6}}) {
        ChaosState state(ChaosKind::Wave, 1);
        auto& lattice = as<Lattice>(state);
        lattice.clock = 1.0f;
        Rng rng{1};
        (void)state.step(tick(0.0f, 0.5f, c.b, 0.0f), rng);
        EXPECT_EQ(rng.state, 1u) << c.b; // a wave draws nothing
        const auto now = lattice.current();
        const auto before = lattice.previous();
        EXPECT_EQ(std::count(now.begin(), now.end(), 0.8f), static_cast<std::ptrdiff_t>(c.lifted));
        EXPECT_EQ(std::count(before.begin(), before.end(), 0.5f),
                  static_cast<std::ptrdiff_t>(c.lifted));
        EXPECT_EQ(std::count(now.begin(), now.end(), 0.0f),
                  static_cast<std::ptrdiff_t>(hex_points - c.lifted));
        if (c.b == 0.25f) {
            EXPECT_EQ(now[20], 0.8f); // the last point of row -8
        }
    }
}

TEST(LatticeField, AWavePushFollowsBAsItChanges) {
    // The field that keeps its band from push to push against one that finds it afresh for every
    // step: b moves away and comes back, and is once not a number.
    ChaosState kept(ChaosKind::Wave, 1);
    ChaosState fresh(ChaosKind::Wave, 1);
    Rng rng_kept{1};
    Rng rng_fresh{1};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float b : {0.25f, 0.25f, 0.0f, 0.7f, 0.25f, nan, 0.7f, 0.7f}) {
        as<Lattice>(fresh).band_known = false;
        (void)kept.step(tick(3000.0f, 0.5f, b), rng_kept);
        (void)fresh.step(tick(3000.0f, 0.5f, b), rng_fresh);
        const auto now = as<Lattice>(kept).current();
        const auto before = as<Lattice>(kept).previous();
        EXPECT_TRUE(std::ranges::equal(now, as<Lattice>(fresh).current())) << b;
        EXPECT_TRUE(std::ranges::equal(before, as<Lattice>(fresh).previous())) << b;
    }
}

TEST(LatticeField, SimulationStepsFollowTheRate) {
    struct Case {
        float rate;
        float fraction;
    };
    // 40 steps a second per Hz: 12.5 Hz is half a step a tick; from 175 Hz (7 steps a tick) on
    // six run and the surplus is dropped, so the fraction stays 0.
    for (const Case c : {Case{12.5f, 0.5f}, Case{100.0f, 0.0f}, Case{200.0f, 0.0f},
                         Case{std::numeric_limits<float>::infinity(), 0.0f}}) {
        ChaosState state(ChaosKind::Wave, 1);
        Rng rng{1};
        (void)state.step(tick(c.rate, 0.5f, 0.5f), rng);
        EXPECT_EQ(as<Lattice>(state).fraction, c.fraction) << c.rate;
    }
}

TEST(LatticeField, TheMeanHeightStaysZero) {
    ChaosState state(ChaosKind::Rain, 4);
    Rng rng{0x2545F491u};
    for (int i = 0; i < 3000; ++i) {
        const Taps taps = state.step(tick(60.0f, 0.3f, 1.0f, 0.7f), rng);
        for (const float v : taps)
            ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
    }
    double sum = 0.0;
    for (const float h : as<Lattice>(state).current())
        sum += h;
    EXPECT_NEAR(sum, 0.0, 1e-3);
    EXPECT_FALSE(flat(as<Lattice>(state).current()));
}

TEST(LatticeField, EveryDropDentsItsPointAndNeighboursInDrawOrder) {
    // A few, forty and the most drops a step takes, on an uneven surface with no simulation step
    // (rate 0), against the same draws landed one height at a time: 1.2 and 0.6 off the point,
    // 0.6 and 0.3 off each neighbour. Over the seeds the drops hit every point, edges and
    // corners included.
    for (const int drops : {5, 40, 64}) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            ChaosState state(ChaosKind::Rain, 1);
            auto& lattice = as<Lattice>(state);
            std::array<float, hex_points> now{};
            std::array<float, hex_points> before{};
            for (std::size_t i = 0; i < hex_points; ++i) {
                now[i] = lattice.current()[i] = 0.37f * static_cast<float>(i % 11) - 1.3f;
                before[i] = lattice.previous()[i] = 0.11f * static_cast<float>(i % 5) + 0.7f;
            }
            lattice.clock = static_cast<float>(drops);
            Rng rng{seed};
            Rng draws{seed};
            (void)state.step(tick(0.0f, 0.5f, 0.5f), rng);
            for (int k = 0; k < drops; ++k) {
                const auto i =
                    static_cast<std::size_t>(draws.unit() * static_cast<float>(hex_points));
                now[i] -= 1.2f;
                before[i] -= 0.6f;
                for (const std::int32_t n : hex_lattice.points[i].neighbours) {
                    if (n < 0) continue;
                    now[static_cast<std::size_t>(n)] -= 0.6f;
                    before[static_cast<std::size_t>(n)] -= 0.3f;
                }
            }
            const std::string what = std::to_string(drops) + " drops, seed " + std::to_string(seed);
            EXPECT_EQ(rng.state, after_draws(seed, drops)) << what;
            EXPECT_TRUE(std::ranges::equal(lattice.current(), now)) << what;
            EXPECT_TRUE(std::ranges::equal(lattice.previous(), before)) << what;
        }
    }
}

TEST(LatticeField, RainFallsAtItsRate) {
    // 1.5b + 0.1 drops a second per Hz: in 10.5 s at 1 Hz, 16.8 at b 1 and 1.05 at b 0.
    struct Case {
        float b;
        int drops;
    };
    for (const Case c : {Case{1.0f, 16}, Case{0.0f, 1}}) {
        ChaosState state(ChaosKind::Rain, 1);
        Rng rng{1};
        for (int i = 0; i < 10500; ++i)
            (void)state.step(tick(1.0f, 0.5f, c.b), rng);
        EXPECT_EQ(rng.state, after_draws(1, c.drops)) << c.b;
    }
}

TEST(LatticeField, RestartFlattensTheSurfaceButKeepsTheProbes) {
    ChaosState state(ChaosKind::Rain, 2);
    Rng rng{0x2545F491u};
    for (int i = 0; i < 2000; ++i)
        (void)state.step(tick(80.0f, 0.5f, 1.0f, 1.0f), rng);
    auto& lattice = as<Lattice>(state);
    ASSERT_FALSE(flat(lattice.current()));
    const auto scratch = lattice.scratch;
    state.restart(2);
    EXPECT_TRUE(flat(lattice.current()));
    EXPECT_TRUE(flat(lattice.previous()));
    EXPECT_EQ(lattice.fraction, 0.0f);
    EXPECT_EQ(lattice.clock, 0.0f);
    EXPECT_EQ(lattice.probe_spread, 1.0f);
    EXPECT_EQ(lattice.probes, (std::array<std::uint32_t, 4>{194, 252, 76, 18}));
    EXPECT_EQ(lattice.scratch, scratch);
}

// The event loops used to run until the f32 clock fell below 1, which never happens once the
// clock passes 2^24. Now one tick handles at most 64 events and drops the surplus.
TEST(LatticeField, AnExtremeRateReturnsAfterSixtyFourEvents) {
    ChaosState rain(ChaosKind::Rain, 1);
    Rng rng{1};
    const Taps taps = rain.step(tick(1e30f, 0.5f, 0.5f), rng);
    EXPECT_EQ(rng.state, after_draws(1, 64));
    EXPECT_EQ(as<Lattice>(rain).clock, 0.0f);
    for (const float v : taps)
        EXPECT_TRUE(std::isfinite(v));

    ChaosState wave(ChaosKind::Wave, 1);
    as<Lattice>(wave).clock = 3e7f;
    (void)wave.step(tick(1.0f, 0.5f, 0.5f), rng);
    EXPECT_EQ(as<Lattice>(wave).clock, 0.0f);
}

// Each whole unit on the event clock is one drop, up to the cap, and the fraction stays; a clock
// that would still hold whole units after the cap restarts at 0.
TEST(LatticeField, TheClockGivesADropPerWholeUnitUpToTheCap) {
    struct Case {
        float clock;
        int drops;
        float left;
    };
    for (const Case c : {Case{0.75f, 0, 0.75f}, Case{1.0f, 1, 0.0f}, Case{3.25f, 3, 0.25f},
                         Case{64.5f, 64, 0.5f}, Case{65.0f - 0x1p-17f, 64, 1.0f - 0x1p-17f},
                         Case{65.0f, 64, 0.0f}, Case{100.5f, 64, 0.0f}}) {
        ChaosState rain(ChaosKind::Rain, 1);
        as<Lattice>(rain).clock = c.clock;
        Rng rng{1};
        (void)rain.step(tick(0.0f, 0.5f, 0.5f), rng);
        EXPECT_EQ(rng.state, after_draws(1, c.drops)) << c.clock;
        EXPECT_EQ(as<Lattice>(rain).clock, c.left) << c.clock;
    }
}

TEST(LatticeField, ANonFiniteClockRestartsAtZero) {
    ChaosState rain(ChaosKind::Rain, 1);
    as<Lattice>(rain).clock = std::nanf("");
    Rng rng{1};
    (void)rain.step(tick(1.0f, 0.5f, 0.5f), rng);
    EXPECT_EQ(as<Lattice>(rain).clock, 0.0f);
    EXPECT_EQ(rng.state, 1u);
}

} // namespace
} // namespace zentrel
