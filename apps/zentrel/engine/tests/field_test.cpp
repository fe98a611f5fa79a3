#include "chaos_test_support.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace zentrel {
namespace {

using testing::as;
using testing::tick;

void expect_taps(const Taps& taps, const Taps& expected, const char* what) {
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(taps[k], expected[k]) << what << " tap " << k;
}

TEST(Drift, ReadsTwoOctavesOfNoiseAroundItsBasePoint) {
    ChaosState drift(ChaosKind::Drift, 1);
    Rng rng{1};
    // Seed 1, a 0.5, b 0.3, spread 1: at rate 0 the time stays 0.
    expect_taps(drift.step(tick(0.0f, 0.5f, 0.3f), rng),
                {0.31133860f, -0.28273383f, 0.38825440f, -0.13399094f}, "rate 0");
    EXPECT_EQ(as<ChaosState::Phases>(drift).t, 0.0);
    // At 2 Hz one tick moves the time by 0.002 x (2.7a + 0.3), computed in f32.
    ChaosState moving(ChaosKind::Drift, 1);
    expect_taps(moving.step(tick(2.0f, 0.5f, 0.3f), rng),
                {0.30945492f, -0.28170538f, 0.38762581f, -0.13381493f}, "rate 2");
    EXPECT_DOUBLE_EQ(as<ChaosState::Phases>(moving).t, 0.0033000004477798939);
    EXPECT_EQ(rng.state, 1u); // fields draw nothing from the engine's generator
}

TEST(Drift, TimeWrapsAtOneHundredThousand) {
    ChaosState drift(ChaosKind::Drift, 1);
    Rng rng{1};
    as<ChaosState::Phases>(drift).t = 99999.9995;
    (void)drift.step(tick(1.0f, 1.0f, 0.0f), rng); // + 0.001 x 3
    EXPECT_NEAR(as<ChaosState::Phases>(drift).t, 0.0025, 1e-9);
}

TEST(Drift, TimeFarBeyondTheWrapIsReducedByTheRemainder) {
    ChaosState drift(ChaosKind::Drift, 1);
    Rng rng{1};
    // Reached by a huge finite rate: one subtraction would leave it far beyond the wrap.
    as<ChaosState::Phases>(drift).t = 7.0e12 + 0.25;
    (void)drift.step(tick(0.0f, 0.5f, 0.3f), rng);
    EXPECT_EQ(as<ChaosState::Phases>(drift).t, 0.25);
}

TEST(Flow, SlidesTheFieldAgainstItsDirection) {
    ChaosState flow(ChaosKind::Flow, 2);
    Rng rng{1};
    // b 0: direction (1, 0); rate 10 moves the offset by -0.01 and the time by 0.0015.
    expect_taps(flow.step(tick(10.0f, 0.5f, 0.0f, 0.5f), rng),
                {0.97810721f, -0.11773200f, -0.084005535f, -0.17773612f}, "flow");
    const auto& phases = as<ChaosState::Phases>(flow);
    EXPECT_FLOAT_EQ(phases.ox, -0.01f);
    EXPECT_EQ(phases.oy, 0.0f);
    EXPECT_DOUBLE_EQ(phases.t, 0.0015000000130385160);
}

TEST(Flow, OffsetsBeyondTenThousandReturnToZero) {
    ChaosState flow(ChaosKind::Flow, 2);
    Rng rng{1};
    as<ChaosState::Phases>(flow).ox = -9999.995f;
    as<ChaosState::Phases>(flow).oy = 3.0f;
    (void)flow.step(tick(10.0f, 0.5f, 0.0f), rng);
    EXPECT_EQ(as<ChaosState::Phases>(flow).ox, 0.0f);
    EXPECT_EQ(as<ChaosState::Phases>(flow).oy, 0.0f);
}

TEST(FieldKinds, RateZeroStandsStill) {
    for (const ChaosKind kind : {ChaosKind::Drift, ChaosKind::Flow, ChaosKind::Cells}) {
        ChaosState state(kind, 3);
        Rng rng{1};
        const Taps first = state.step(tick(0.0f, 0.4f, 0.7f), rng);
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(state.step(tick(0.0f, 0.4f, 0.7f), rng), first) << static_cast<int>(kind);
        }
    }
}

TEST(Spin, TapsFollowThePhaseAQuarterCycleApartAtSpreadOne) {
    // At rate 0 the time stands; tap k at phase p reads what tap 0 reads at phase p + k/4.
    ChaosState spin(ChaosKind::Spin, 6);
    Rng rng{1};
    const Taps taps = spin.step(tick(0.0f, 0.5f, 0.5f, 1.0f, 0.1f), rng);
    for (int k = 1; k < 4; ++k) {
        const float phase = 0.1f + static_cast<float>(k) * 0.25f;
        EXPECT_EQ(spin.step(tick(0.0f, 0.5f, 0.5f, 1.0f, phase), rng)[0], taps[k]) << k;
    }
    const Taps other = spin.step(tick(0.0f, 0.5f, 0.5f, 1.0f, 0.6f), rng);
    EXPECT_NE(other, taps);
    // Spread 0 puts all four taps on one point.
    const Taps together = spin.step(tick(0.0f, 0.5f, 0.5f, 0.0f, 0.3f), rng);
    EXPECT_EQ(together[0], together[1]);
    EXPECT_EQ(together[0], together[3]);
}

TEST(Spin, AWidensTheCircleItsProbesTurnOn) {
    // Seed 1: base point (2.0, 2.9). At rate 0 the time stays 0; the probes stand at angles
    // (0.1 + k / 4) x 2 pi on a circle of radius (6a + 2) / 2 pi. Values from an independent
    // single-precision run of the noise.
    struct Case {
        float a;
        Taps expected;
    };
    const Case cases[] = {
        {0.0f, {0.087718636f, -0.38428652f, -0.44368505f, -0.82712322f}},
        {0.5f, {0.25657246f, -0.016254902f, 0.22191268f, -0.068994172f}},
    };
    for (const Case& c : cases) {
        ChaosState spin(ChaosKind::Spin, 1);
        Rng rng{1};
        const Taps taps = spin.step(tick(0.0f, c.a, 0.5f, 1.0f, 0.1f), rng);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(taps[k], c.expected[k], 1e-5f) << "a " << c.a << " tap " << k;
    }
}

TEST(Cells, ParticleCountFollowsA) {
    struct Case {
        float a;
        std::uint32_t count;
    };
    // round((1 - a) x 13) + 3, halves away from zero: a = 0.5 gives round(6.5) + 3 = 10.
    for (const Case c : {Case{1.0f, 3}, Case{0.0f, 16}, Case{0.5f, 10}, Case{0.9f, 4}}) {
        ChaosState cells(ChaosKind::Cells, 1);
        Rng rng{1};
        (void)cells.step(tick(1.0f, c.a, 0.5f), rng);
        EXPECT_EQ(as<ChaosState::Cells>(cells).count, c.count) << c.a;
    }
}

TEST(Cells, FirstStepScattersFromTheStateOwnGenerator) {
    ChaosState cells(ChaosKind::Cells, 1);
    Rng rng{1};
    const Taps taps = cells.step(tick(0.0f, 0.5f, 0.3f, 1.0f), rng);
    const auto& c = as<ChaosState::Cells>(cells);
    // Three draws per particle from 0x2545EA7E, particle 0 first; all 16 are placed.
    EXPECT_NEAR(c.x[0], -2.4010856f, 1e-5f);
    EXPECT_NEAR(c.y[0], -1.7154871f, 1e-5f);
    EXPECT_NEAR(c.x[15], 2.7418327f, 1e-5f);
    EXPECT_NEAR(c.y[15], -1.5843970f, 1e-5f);
    // Ten particles are probed at radius 3.2 in the four probe directions.
    const Taps expected{-0.47234762f, -1.0f, 0.32247663f, -1.0f};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(taps[k], expected[k], 1e-5f) << k;
    EXPECT_EQ(rng.state, 1u);
}

TEST(Cells, CrossingACountBoundaryScattersTheSwarmAgain) {
    ChaosState cells(ChaosKind::Cells, 1);
    Rng rng{1};
    (void)cells.step(tick(5.0f, 0.5f, 0.3f), rng);
    const auto before = as<ChaosState::Cells>(cells);
    (void)cells.step(tick(5.0f, 0.45f, 0.3f), rng); // 13 x 0.55 = 7.15: still 10 particles
    EXPECT_EQ(as<ChaosState::Cells>(cells).rng.state, before.rng.state);
    (void)cells.step(tick(5.0f, 0.4f, 0.3f), rng); // 13 x 0.6 = 7.8: 11 particles
    EXPECT_EQ(as<ChaosState::Cells>(cells).count, 11u);
    EXPECT_NE(as<ChaosState::Cells>(cells).rng.state, before.rng.state);
}

TEST(Cells, ParticlesStayInsideTheDisc) {
    ChaosState cells(ChaosKind::Cells, 9);
    Rng rng{1};
    for (int i = 0; i < 20000; ++i) {
        const Taps taps = cells.step(tick(40.0f, 0.0f, 0.8f), rng);
        for (const float v : taps)
            ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
    }
    const auto& c = as<ChaosState::Cells>(cells);
    for (std::size_t i = 0; i < c.count; ++i)
        EXPECT_LE(c.x[i] * c.x[i] + c.y[i] * c.y[i], 17.639997f) << i;
}

TEST(Cells, AParticleLeavingTheDiscReentersOppositeAtRadiusFourPointOne) {
    ChaosState cells(ChaosKind::Cells, 1);
    Rng rng{1};
    (void)cells.step(tick(0.0f, 0.0f, 0.5f), rng); // seeds 16 particles
    auto& c = as<ChaosState::Cells>(cells);
    // At rate 0 nothing moves by itself: only the disc's edge (radius 4.2) acts.
    c.x[0] = 4.3f;
    c.y[0] = 0.0f;
    c.x[1] = 0.0f;
    c.y[1] = -5.0f;
    c.x[2] = -4.15f; // inside: stays
    c.y[2] = 0.0f;
    (void)cells.step(tick(0.0f, 0.0f, 0.5f), rng);
    EXPECT_NEAR(c.x[0], -4.1f, 1e-6f);
    EXPECT_NEAR(c.y[0], 0.0f, 1e-6f);
    EXPECT_NEAR(c.x[1], 0.0f, 1e-6f);
    EXPECT_NEAR(c.y[1], 4.1f, 1e-6f);
    EXPECT_EQ(c.x[2], -4.15f);
    EXPECT_EQ(c.y[2], 0.0f);
}

TEST(Cells, TimeFarBeyondTheWrapIsReducedByTheRemainder) {
    ChaosState cells(ChaosKind::Cells, 1);
    Rng rng{1};
    as<ChaosState::Cells>(cells).t = 3.0e9f + 2048.0f; // 3000002048 = 300000 x 10000 + 2048
    (void)cells.step(tick(0.0f, 0.5f, 0.3f), rng);
    EXPECT_EQ(as<ChaosState::Cells>(cells).t, 2048.0f);
}

TEST(Cells, AnANanStillProbesABoundedSwarm) {
    ChaosState cells(ChaosKind::Cells, 1);
    Rng rng{1};
    (void)cells.step(tick(1.0f, std::nanf(""), 0.5f), rng);
    EXPECT_EQ(as<ChaosState::Cells>(cells).count, 3u);
}

} // namespace
} // namespace zentrel
