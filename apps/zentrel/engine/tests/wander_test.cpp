#include "chaos_test_support.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zentrel {
namespace {

using testing::after_draws;
using testing::as;
using testing::tick;

TEST(Wander, OneEventStepsEveryWalkerAndLeaksItTowardsZero) {
    // 1000 Hz: exactly one event on the first tick. a 1: steps of 0.5; b 1: keep 0.7.
    ChaosState wander(ChaosKind::Wander, 1);
    Rng rng{0x2545F491u};
    Rng expected_draws = rng;
    const Taps taps = wander.step(tick(1000.0f, 1.0f, 1.0f, 1.0f), rng);
    const auto& w = as<ChaosState::Wander>(wander);
    EXPECT_EQ(w.shared, expected_draws.bipolar() * 0.5f * 0.7f);
    for (std::size_t j = 0; j < 4; ++j)
        EXPECT_EQ(w.walkers[j], expected_draws.bipolar() * 0.5f * 0.7f) << j;
    EXPECT_EQ(rng.state, expected_draws.state); // five draws
    EXPECT_EQ(w.clock, 0.0f);
    // The outputs move towards their walkers (spread 1) by 1 - exp(-4 x 0.001 x 1000).
    const float follow = 1.0f - std::exp(-4.0f);
    for (std::size_t j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(taps[j], follow * w.walkers[j]) << j;
}

TEST(Wander, WalkersBeyondPointEightArePulledBackOnce) {
    ChaosState wander(ChaosKind::Wander, 1);
    auto& w = as<ChaosState::Wander>(wander);
    w.shared = 0.95f;
    w.walkers = {0.99f, -0.99f, 0.1f, 0.5f};
    Rng rng{0x2545F491u};
    Rng d = rng;
    // a 0: steps of at most 0.05; b 0: nothing leaks. Beyond 0.8 a walker is multiplied by 0.9.
    (void)wander.step(tick(1000.0f, 0.0f, 0.0f), rng);
    EXPECT_EQ(w.shared, (0.95f + d.bipolar() * 0.05f) * 0.9f);
    EXPECT_EQ(w.walkers[0], (0.99f + d.bipolar() * 0.05f) * 0.9f);
    EXPECT_EQ(w.walkers[1], (-0.99f + d.bipolar() * 0.05f) * 0.9f);
    EXPECT_EQ(w.walkers[2], 0.1f + d.bipolar() * 0.05f);
    EXPECT_EQ(w.walkers[3], 0.5f + d.bipolar() * 0.05f);
}

TEST(Wander, SpreadZeroGivesFourEqualTaps) {
    ChaosState wander(ChaosKind::Wander, 1);
    Rng rng{0x2545F491u};
    Taps taps{};
    for (int i = 0; i < 500; ++i)
        taps = wander.step(tick(40.0f, 0.5f, 0.2f, 0.0f), rng);
    EXPECT_NE(taps[0], 0.0f);
    EXPECT_EQ(taps[1], taps[0]);
    EXPECT_EQ(taps[2], taps[0]);
    EXPECT_EQ(taps[3], taps[0]);
}

TEST(Wander, RateZeroTakesNoStepsButTheOutputsStillFollow) {
    ChaosState wander(ChaosKind::Wander, 1);
    auto& w = as<ChaosState::Wander>(wander);
    w.shared = 0.5f;
    w.walkers = {-0.5f, 0.25f, 0.0f, 1.0f};
    Rng rng{0x2545F491u};
    const Taps taps = wander.step(tick(0.0f, 0.5f, 0.5f, 0.5f), rng);
    EXPECT_EQ(rng.state, 0x2545F491u);
    // The rate counts as 0.05 Hz for following: 1 - exp(-0.0002) of the way to the mix.
    const float follow = 1.0f - std::exp(-0.0002f);
    const Taps mix{0.0f, 0.375f, 0.25f, 0.75f}; // half the shared walker, half each tap's
    for (std::size_t j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(taps[j], follow * mix[j]) << j;
}

// The event loop used to run until its f32 clock fell below 1; from about 2^24 on, taking 1 away
// no longer changes the clock and the audio thread hung. A tick now handles at most 64 events,
// drops the surplus and restarts a non-finite clock at 0.
TEST(Wander, AnExtremeRateReturnsAfterSixtyFourEvents) {
    for (const float rate : {1e30f, 3e10f}) {
        ChaosState wander(ChaosKind::Wander, 1);
        Rng rng{0x2545F491u};
        (void)wander.step(tick(rate, 0.5f, 0.5f), rng);
        EXPECT_EQ(rng.state, after_draws(0x2545F491u, 64 * 5)) << rate;
        EXPECT_EQ(as<ChaosState::Wander>(wander).clock, 0.0f) << rate;
    }
}

TEST(Wander, AClockBeyondTwoToTheTwentyFourReturnsButSixtyFourEventsAreAllHandled) {
    struct Case {
        float clock;
        float left;
    };
    // 3e7: beyond 2^24 the loop used to hang; 64.25: 64 events and the remainder are kept.
    for (const Case c : {Case{3e7f, 0.0f}, Case{64.25f, 0.25f}}) {
        ChaosState wander(ChaosKind::Wander, 1);
        as<ChaosState::Wander>(wander).clock = c.clock;
        Rng rng{7};
        (void)wander.step(tick(0.0f, 0.5f, 0.5f), rng);
        EXPECT_EQ(rng.state, after_draws(7, 64 * 5)) << c.clock;
        EXPECT_EQ(as<ChaosState::Wander>(wander).clock, c.left) << c.clock;
    }
}

TEST(Wander, ANonFiniteClockRestartsAtZero) {
    struct Case {
        float rate, clock;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{inf, 0.0f}, Case{1.0f, std::nanf("")}, Case{1.0f, inf}}) {
        ChaosState wander(ChaosKind::Wander, 1);
        as<ChaosState::Wander>(wander).clock = c.clock;
        Rng rng{7};
        const Taps taps = wander.step(tick(c.rate, 0.5f, 0.5f), rng);
        EXPECT_EQ(rng.state, 7u) << c.rate << " " << c.clock;
        EXPECT_EQ(as<ChaosState::Wander>(wander).clock, 0.0f) << c.rate << " " << c.clock;
        for (const float v : taps)
            EXPECT_TRUE(std::isfinite(v));
        // The next ordinary tick counts again.
        (void)wander.step(tick(1000.0f, 0.5f, 0.5f), rng);
        EXPECT_EQ(rng.state, after_draws(7, 5));
    }
}

} // namespace
} // namespace zentrel
