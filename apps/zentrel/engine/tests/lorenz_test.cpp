#include "chaos_test_support.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace zentrel {
namespace {

using testing::as;
using testing::tick;

TEST(Lorenz, FrozenStateStillSettlesItsSpeed) {
    // Seed 1, a 0, b 0: ρ 14, β 1.2; at rate 0 the coordinates stay (1.01, 1, 1) while the
    // speed of the frozen state, sqrt(0.1^2 + 12.13^2 + 0.19^2), is approached by 5% a tick.
    ChaosState lorenz(ChaosKind::Lorenz, 1);
    Rng rng{1};
    const Taps first = lorenz.step(tick(0.0f, 0.0f, 0.0f), rng);
    EXPECT_FLOAT_EQ(first[0], 0.0505f);
    EXPECT_FLOAT_EQ(first[1], 1.0f / 27.0f);
    EXPECT_FLOAT_EQ(first[2], -13.0f / 14.0f);
    EXPECT_FLOAT_EQ(first[3], -0.99494505f); // 0.05 x 12.1319001 / 120 - 1
    Taps last{};
    for (int i = 0; i < 1000; ++i)
        last = lorenz.step(tick(0.0f, 0.0f, 0.0f), rng);
    EXPECT_FLOAT_EQ(last[0], first[0]);
    EXPECT_FLOAT_EQ(last[3], -0.89890081f); // 12.1319001 / 120 - 1
}

TEST(Lorenz, OneTickAtOneHertz) {
    // Seed 3, a 0.6, b 0.5: ρ 29.6, β 2.7; h = 2 ms (a hair above), so two Euler steps.
    ChaosState lorenz(ChaosKind::Lorenz, 3);
    Rng rng{1};
    const Taps taps = lorenz.step(tick(1.0f, 0.6f, 0.5f), rng);
    const auto& l = as<ChaosState::Lorenz>(lorenz);
    EXPECT_NEAR(l.x, 1.029687580005205, 1e-12);
    EXPECT_NEAR(l.y, 1.0568806855751554, 1e-12);
    EXPECT_NEAR(l.z, 0.9966935120477991, 1e-12);
    EXPECT_NEAR(l.speed, 1.423487892458517, 1e-12);
    const Taps expected{0.051484380f, 0.039143730f, -0.96632791f, -0.98813760f};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(taps[k], expected[k]) << k;
}

TEST(Lorenz, RunAwayStateResumesFromOneInTheSameStep) {
    ChaosState lorenz(ChaosKind::Lorenz, 1);
    Rng rng{1};
    auto& l = as<ChaosState::Lorenz>(lorenz);
    l.x = 20000.0;
    l.speed = 30.0;
    (void)lorenz.step(tick(0.0f, 0.0f, 0.0f), rng);
    EXPECT_EQ(l.x, 1.0);
    EXPECT_EQ(l.y, 1.0);
    EXPECT_EQ(l.z, 1.0);
    EXPECT_GT(l.speed, 30.0); // the smoothed speed keeps its value and takes in this step's
}

TEST(Lorenz, ANonFiniteSpeedIsSetToZero) {
    // A rate this high blows the Euler steps up to infinity and NaN within one tick; the
    // smoothed speed used to keep that value, and the fourth tap with it, for good.
    ChaosState lorenz(ChaosKind::Lorenz, 1);
    Rng rng{1};
    const Taps blown = lorenz.step(tick(1e30f, 0.5f, 0.5f), rng);
    EXPECT_EQ(as<ChaosState::Lorenz>(lorenz).speed, 0.0);
    EXPECT_EQ(blown[3], -1.0f);
    EXPECT_EQ(as<ChaosState::Lorenz>(lorenz).x, 1.0);
    for (int i = 0; i < 100; ++i) {
        const Taps taps = lorenz.step(tick(5.0f, 0.5f, 0.5f), rng);
        for (const float v : taps)
            ASSERT_TRUE(std::isfinite(v));
    }
    EXPECT_GT(as<ChaosState::Lorenz>(lorenz).speed, 0.0);
}

} // namespace
} // namespace zentrel
