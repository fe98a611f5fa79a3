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

TEST(Pendulum, OneStepIsAtMostSixteenSubstepsAndItsSpeedChangeIsLimited) {
    // The pendulum starts from its resting pose; some cases set its smoothed energy first. One
    // step scales the speeds by at most g = 1.015^(6000 x 1 ms) = 1.0934 either way. Values from
    // an independent double-precision run of the same integration.
    struct Case {
        const char* what;
        float rate, a;
        double energy;
        double theta1, theta2, omega1, omega2, energy_after;
    };
    const Case cases[] = {
        // h = 0.04: 10 substeps; (14 / 0.0023)^0.024 = 1.23 is cut to g.
        {"low energy, aiming high: sped up by g", 10.0f, 1.0f, 0.0, 2.595282338324465,
         2.7013403532914175, -0.25850206449425306, 0.07387157652272719, 0.0022783347392805447},
        // (0.3 / 962)^0.024 = 0.82 is cut to 1 / g.
        {"high energy, aiming low: slowed by 1 / g", 10.0f, 0.0f, 1000.0, 2.595282338324465,
         2.7013403532914175, -0.21620787344223408, 0.06178525691487925, 962.3154201689525},
        // h = 1: 250 substeps of 4 ms are wanted, 16 of 62.5 ms run.
        {"250 Hz: sixteen coarse substeps", 250.0f, 1.0f, 1.0, 0.33916444659830447,
         0.027511347261314878, 2.446139489051966, -13.464840934325686, 6.865705782576537},
    };
    for (const Case& c : cases) {
        ChaosState pendulum(ChaosKind::Pendulum, 1);
        Rng rng{1};
        as<ChaosState::Pendulum>(pendulum).energy = c.energy;
        (void)pendulum.step(tick(c.rate, c.a, 0.5f), rng);
        const auto& p = as<ChaosState::Pendulum>(pendulum);
        EXPECT_NEAR(p.theta1, c.theta1, 1e-9) << c.what;
        EXPECT_NEAR(p.theta2, c.theta2, 1e-9) << c.what;
        EXPECT_NEAR(p.omega1, c.omega1, 1e-9) << c.what;
        EXPECT_NEAR(p.omega2, c.omega2, 1e-9) << c.what;
        EXPECT_NEAR(p.energy, c.energy_after, 1e-9) << c.what;
    }
}

TEST(Pendulum, ARateTooFastToIntegrateRestartsItOnEveryStep) {
    // At 10 kHz a step is 40 s of pendulum time in sixteen substeps of 2.5 s, which overflow to
    // values that are not finite (an infinite rate gives NaN at once): each step restarts the
    // pendulum and reads 0. Without the bound on substeps the larger rates would never finish.
    for (const float rate : {1e4f, 1e30f, std::numeric_limits<float>::infinity()}) {
        ChaosState pendulum(ChaosKind::Pendulum, 1);
        Rng rng{1};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(pendulum.step(tick(rate, 1.0f, 0.2f), rng), (Taps{0.0f, 0.0f, 0.0f, 0.0f}))
                << rate << " step " << i;
            const auto& p = as<ChaosState::Pendulum>(pendulum);
            ASSERT_EQ(p.theta1, 2.6) << rate;
            ASSERT_EQ(p.theta2, 2.7) << rate;
            ASSERT_EQ(p.omega1, 0.0) << rate;
            ASSERT_EQ(p.omega2, 0.0) << rate;
            ASSERT_EQ(p.energy, 1.0) << rate;
        }
    }
}

} // namespace
} // namespace zentrel
