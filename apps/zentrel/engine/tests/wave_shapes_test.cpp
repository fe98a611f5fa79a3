#include "engine_test_support.hpp"

#include <array>
#include <gtest/gtest.h>

namespace zentrel {
namespace {

using namespace testing;

// The raw value of a shape at one phase: a still source at that phase, depth 1, offset 0.
float value_at(const Shape& shape, float phase, float a, float b) {
    const auto e = engine(patch({still(shape, phase, a, b)}));
    run(*e, 1);
    return tap(*e, 0);
}

TEST(WaveShapes, ValuesAtGivenPhases) {
    const Shape sine{Shape::Sine{}};
    const Shape triangle{Shape::Triangle{}};
    const Shape saw{Shape::Saw{}};
    const Shape square{Shape::Square{}};
    const Shape morph{Shape::Morph{}};
    const Shape ramp{Shape::Drawn{{0.0f, 1.0f}}};
    const Shape empty{Shape::Drawn{}};
    struct Case {
        const char* what;
        const Shape& shape;
        float phase, a, b, expected;
    };
    const Case cases[] = {
        {"plain sine at 0", sine, 0.0f, 0.5f, 0.0f, 0.0f},
        {"plain sine at a quarter", sine, 0.25f, 0.5f, 0.0f, 1.0f},
        {"sine leaning to 0.25 peaks at 0.125", sine, 0.125f, 0.25f, 0.0f, 1.0f},
        {"sine leaning to 0.25 dips at 0.625", sine, 0.625f, 0.25f, 0.0f, -1.0f},
        {"folded sine at s = 1", sine, 0.25f, 0.5f, 1.0f, 1.0f},
        {"folded sine at s = 0.5", sine, 1.0f / 12.0f, 0.5f, 1.0f, -0.5f},
        {"triangle at 0", triangle, 0.0f, 0.5f, 0.5f, 0.0f},
        {"triangle at 0.25", triangle, 0.25f, 0.5f, 0.5f, 1.0f},
        {"triangle at 0.5", triangle, 0.5f, 0.5f, 0.5f, 0.0f},
        {"triangle at 0.75", triangle, 0.75f, 0.5f, 0.5f, -1.0f},
        // Curves raise the wave, mapped onto [0, 1], to 2^((b - 0.5) x 4) for the triangle and
        // 2^((a - 0.5) x 4) for the saw; both stand at the middle, 0.5, here.
        {"triangle curved by b = 1: 0.5^4", triangle, 0.0f, 0.5f, 1.0f, -0.875f},
        {"triangle curved by b = 0.25: 0.5^0.5", triangle, 0.0f, 0.5f, 0.25f, 0.41421356f},
        {"saw curved by a = 0.75: 0.5^2", saw, 0.5f, 0.75f, 0.0f, -0.5f},
        {"saw curved by a = 0: 0.5^0.25", saw, 0.5f, 0.0f, 0.0f, 0.68179283f},
        {"saw", saw, 0.25f, 0.5f, 0.0f, -0.5f},
        {"two-step saw, first half", saw, 0.2f, 0.5f, 1.0f, -1.0f},
        {"two-step saw, second half", saw, 0.7f, 0.5f, 1.0f, 1.0f},
        // b = 0.25: round(16 - 3.5) = 13 levels; 0.8 x 13 = 10.4 falls on level 10 of 0 .. 12.
        {"saw snapped to 13 levels", saw, 0.8f, 0.5f, 0.25f, 10.0f / 12.0f * 2.0f - 1.0f},
        {"hard square, first half", square, 0.2f, 0.5f, 0.0f, 1.0f},
        {"hard square, second half", square, 0.7f, 0.5f, 0.0f, -1.0f},
        {"soft square at 0", square, 0.0f, 0.5f, 1.0f, 0.0f},
        {"soft square at 0.1", square, 0.1f, 0.5f, 1.0f, 1.0f},
        {"soft square at 0.4", square, 0.4f, 0.5f, 1.0f, 1.0f},
        {"soft square at 0.5", square, 0.5f, 0.5f, 1.0f, 0.0f},
        {"soft square at 0.75", square, 0.75f, 0.5f, 1.0f, -1.0f},
        {"morph at a = 0.5 is the square", morph, 0.2f, 0.5f, 0.5f, 1.0f},
        {"morph at a = 0.5 is the square, second half", morph, 0.7f, 0.5f, 0.5f, -1.0f},
        // Halfway between the 9-step staircase (-1 at p = 0.1) and the random steps, whose
        // first step is slot 0's first pool value.
        {"morph at a = 0.75", morph, 0.1f, 0.75f, 0.5f, (-1.0f + -0.21711123f) * 0.5f},
        // 6 x a is exactly 4 in single precision: the staircase alone. b = 0.75 gives
        // round(12.5) = 13 steps; p = 0.8 stands on step 10 of 0 .. 12.
        {"morph staircase of 13 steps", morph, 0.8f, 2.0f / 3.0f, 0.75f,
         10.0f / 12.0f * 2.0f - 1.0f},
        {"drawn ramp, straight glide", ramp, 0.25f, 0.5f, 0.0f, 0.5f},
        {"drawn ramp, held points", ramp, 0.25f, 0.0f, 0.0f, 0.0f},
        {"drawn ramp loops back to its start", ramp, 0.75f, 0.5f, 0.0f, 0.5f},
        // a = 0.25: the glide fills the last half of a segment, (0.8 - 0.5) / 0.5 = 0.6 here.
        {"drawn ramp gliding late", ramp, 0.4f, 0.25f, 0.0f, 0.6f},
        {"drawn ramp holding before its glide", ramp, 0.2f, 0.25f, 0.0f, 0.0f},
        // a = 0.75: halfway from the straight 0.25 to the cosine 0.5 - 0.5 cos(pi / 4).
        {"drawn ramp between line and cosine", ramp, 0.125f, 0.75f, 0.0f, 0.19822330f},
        {"empty table without snapping", empty, 0.3f, 0.5f, 0.0f, 0.0f},
        {"empty table snapped to two levels", empty, 0.3f, 0.5f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(value_at(c.shape, c.phase, c.a, c.b), c.expected, 2e-6f) << c.what;
}

TEST(WaveShapes, RandomLevelsStartFromTheSlotSeed) {
    // Slot 0's first level pair is {-0.197818279, 0.2420578}.
    EXPECT_EQ(value_at(Shape{Shape::SampleHold{}}, 0.3f, 1.0f, 0.0f), 0.2420578f);
    EXPECT_EQ(value_at(Shape{Shape::SmoothRandom{}}, 0.0f, 1.0f, 0.0f), -0.197818279f);
}

// At 250 Hz the cycle stands at 0.25, 0.5, 0.75 and then wraps to 0 on the fourth tick. The
// engine's generator starts at 0x2545F491; its signed draws are 0.758932829, 0.0906510353,
// -0.211862206, -0.999289751, 0.895926833, 0.990945935, 0.0826511383, -0.855801344, ...
TEST(WaveShapes, SampleHoldTapsDrawTheirOwnLevelsAtTheSameWrap) {
    Source s = source(Shape{Shape::SampleHold{}}, hz(250.0f));
    s.a = 1.0f; // always a new level: the chance draw, then the level
    s.spread = 0.0f;
    const auto e = engine(patch({s}));
    run(*e, 3);
    EXPECT_EQ(tap(*e, 0, 0), 0.2420578f); // no wrap yet
    run(*e, 1);
    EXPECT_EQ(tap(*e, 0, 0), 0.0906510353f);
    EXPECT_EQ(tap(*e, 0, 1), -0.999289751f);
    EXPECT_EQ(tap(*e, 0, 2), 0.990945935f);
    EXPECT_EQ(tap(*e, 0, 3), -0.855801344f);
}

TEST(WaveShapes, SampleHoldWithNoChanceKeepsItsLevel) {
    Source s = source(Shape{Shape::SampleHold{}}, hz(250.0f));
    s.a = 0.0f;
    const auto e = engine(patch({s}));
    for (int t = 0; t < 40; ++t) {
        run(*e, 1);
        ASSERT_EQ(tap(*e, 0, 0), 0.2420578f) << t;
    }
}

TEST(WaveShapes, SmoothRandomWithNoJumpMovesTwoPercentTowardsTheDraw) {
    Source s = source(Shape{Shape::SmoothRandom{}}, hz(250.0f));
    s.a = 1.0f;
    s.b = 0.0f;
    s.spread = 0.0f; // every tap wraps on the fourth tick, tap 0 drawing first
    const auto e = engine(patch({s}));
    run(*e, 4); // wrap: from 0.2420578 to 0.2420578 + (0.0906510353 - 0.2420578) x 0.02
    EXPECT_EQ(tap(*e, 0), 0.2420578f);
    run(*e, 2); // halfway through the cycle
    EXPECT_FLOAT_EQ(tap(*e, 0), (0.2420578f + 0.239029661f) * 0.5f);
}

TEST(WaveShapes, MorphDrawsANewStepPoolOnlyWhenTapZeroWraps) {
    // Halfway between the 9-step staircase and the random steps; the taps a quarter cycle apart,
    // so taps 2 and 1 wrap on the second and third ticks and tap 0 only on the fourth.
    Source s = source(Shape{Shape::Morph{}}, hz(250.0f));
    s.a = 0.75f;
    s.b = 0.5f;
    s.spread = 1.0f;
    const auto e = engine(patch({s}));
    const auto expect_taps = [&](const std::array<float, 4>& staircase,
                                 const std::array<float, 4>& random_steps, const char* what) {
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(tap(*e, 0, j), (staircase[j] + random_steps[j]) * 0.5f)
                << what << " tap " << j;
    };
    // Phases 0.75, 0, 0.25, 0.5 read steps 6, 0, 2 and 4 of slot 0's seeded pool.
    run(*e, 3);
    expect_taps({0.5f, -1.0f, -0.5f, 0.0f},
                {0.0711159706f, -0.21711123f, 0.222342014f, -0.696408987f}, "before tap 0 wraps");
    // Phases 0, 0.25, 0.5, 0.75 read steps 0, 2, 4 and 6 of the engine's first 16 draws.
    run(*e, 1);
    expect_taps({-1.0f, -0.5f, 0.0f, 0.5f},
                {0.758932829f, -0.211862206f, 0.895926833f, 0.0826511383f}, "after tap 0 wrapped");
}

} // namespace
} // namespace zentrel
