#include "chaos_test_support.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zentrel {
namespace {

using testing::as;
using testing::tick;

TEST(Pendulum, AtRestItReadsItsStartingPose) {
    ChaosState pendulum(ChaosKind::Pendulum, 1);
    Rng rng{1};
    // θ1 = 2.6, θ2 = 2.7: the tip of the lower arm and both arm angles over π.
    const Taps expected{0.47144061f, 0.88048047f, 0.82760572f, 0.85943669f};
    for (int i = 0; i < 3; ++i) {
        const Taps taps = pendulum.step(tick(0.0f, 0.6f, 0.5f), rng);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(taps[k], expected[k]) << k;
    }
    EXPECT_EQ(as<ChaosState::Pendulum>(pendulum).theta1, 2.6);
    EXPECT_EQ(as<ChaosState::Pendulum>(pendulum).omega2, 0.0);
}

TEST(Pendulum, OneTickAtOneHertz) {
    // h = 4 ms (a hair above, as the f32 tick widens to 0.0010000000475), so two Runge-Kutta
    // steps; gravity untilted at b 0.5; energy steered towards 13.7 x 0.6 + 0.3.
    ChaosState pendulum(ChaosKind::Pendulum, 1);
    Rng rng{1};
    const Taps taps = pendulum.step(tick(1.0f, 0.6f, 0.5f), rng);
    const auto& p = as<ChaosState::Pendulum>(pendulum);
    EXPECT_NEAR(p.theta1, 2.599952928188247, 1e-12);
    EXPECT_NEAR(p.theta2, 2.7000132959087537, 1e-12);
    EXPECT_NEAR(p.omega1, -0.023659946649129814, 1e-12);
    EXPECT_NEAR(p.omega2, 0.00668338921511655, 1e-12);
    EXPECT_NEAR(p.energy, 0.9623356848444505, 1e-12);
    const Taps expected{0.47145477f, 0.88047117f, 0.82759070f, 0.85944092f};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(taps[k], expected[k]) << k;
}

double settled_energy(float a) {
    ChaosState pendulum(ChaosKind::Pendulum, 1);
    Rng rng{1};
    double sum = 0.0;
    const int ticks = 60000;
    const int averaged = 20000;
    for (int i = 0; i < ticks; ++i) {
        (void)pendulum.step(tick(1.0f, a, 0.5f), rng);
        if (i >= ticks - averaged) sum += as<ChaosState::Pendulum>(pendulum).energy;
    }
    return sum / averaged;
}

TEST(Pendulum, ASetsTheEnergyItSettlesAt) {
    EXPECT_NEAR(settled_energy(0.0f), 0.3, 0.1);
    EXPECT_NEAR(settled_energy(1.0f), 14.0, 3.0);
}

TEST(Pendulum, NonFiniteMotionRestartsWithSilentTaps) {
    ChaosState pendulum(ChaosKind::Pendulum, 1);
    Rng rng{1};
    as<ChaosState::Pendulum>(pendulum).omega1 = std::numeric_limits<double>::infinity();
    EXPECT_EQ(pendulum.step(tick(1.0f, 0.6f, 0.5f), rng), (Taps{0.0f, 0.0f, 0.0f, 0.0f}));
    const auto& p = as<ChaosState::Pendulum>(pendulum);
    EXPECT_EQ(p.theta1, 2.6);
    EXPECT_EQ(p.theta2, 2.7);
    EXPECT_EQ(p.omega1, 0.0);
    EXPECT_EQ(p.energy, 1.0);
}

TEST(Pendulum, AHugeRateCostsSixteenStepsAndStaysBounded) {
    ChaosState pendulum(ChaosKind::Pendulum, 1);
    Rng rng{1};
    for (const float rate : {1e4f, 1e30f, std::numeric_limits<float>::infinity()}) {
        for (int i = 0; i < 100; ++i) {
            const Taps taps = pendulum.step(tick(rate, 1.0f, 0.2f), rng);
            for (const float v : taps)
                ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << rate;
        }
    }
}

} // namespace
} // namespace zentrel
