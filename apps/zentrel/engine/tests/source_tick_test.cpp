#include "engine_test_support.hpp"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zentrel {
namespace {

using namespace testing;

// A saw reads its cycle directly: tap 0 = 2 x cycle - 1.
Source synced_saw(float length) {
    Source s = source(Shape{Shape::Saw{}}, beats(length));
    s.spread = 0.0f;
    return s;
}

TEST(SourceTick, TempoIsLimitedTo20And999) {
    // A saw locked to one beat shows the beat reached after 300 ticks: 300 x tempo / 60000.
    struct Case {
        const char* what;
        float patch_tempo;
        HostTransport transport;
        float beat;
    };
    const Case cases[] = {
        {"patch tempo 10 runs at 20", 10.0f, no_host, 0.1f},
        {"patch tempo 60", 60.0f, no_host, 0.3f},
        {"host tempo 1200 runs at 999 (stopped)", 120.0f, stopped(1200.0f), 4.995f},
        {"host tempo wins over the patch", 120.0f, stopped(30.0f), 0.15f},
        {"host tempo that is not a number runs at 20", 120.0f,
         stopped(std::numeric_limits<float>::quiet_NaN()), 0.1f},
    };
    for (const Case& c : cases) {
        Patch p = patch({synced_saw(1.0f)});
        p.tempo = c.patch_tempo;
        const auto e = engine(std::move(p));
        run(*e, 301, c.transport);
        const float cycle = c.beat - std::floor(c.beat);
        EXPECT_NEAR(tap(*e, 0), 2.0f * cycle - 1.0f, 1e-4f) << c.what;
    }
}

TEST(SourceTick, BeatsBelowOneSixtyFourthCountAsOneSixtyFourth) {
    // Locked to the host at beat 2 + 1/256: 128.25 cycles of 1/64 beat, so the cycle is 0.25.
    for (const float length : {1.0f / 64.0f, 0.001f, 0.0f, -1.0f}) {
        const auto e = engine(patch({synced_saw(length)}));
        run(*e, 1, playing(2.0 + 1.0 / 256.0));
        EXPECT_EQ(tap(*e, 0), -0.5f) << length;
    }
}

TEST(SourceTick, StoppedHostKeepsTheFreeBeatGoingFromItsLastPosition) {
    const auto e = engine(patch({synced_saw(1.0f)}));
    run(*e, 1, playing(4.0));
    run(*e, 250, stopped()); // the last tick sees beat 4.0 + 250 x 0.002 = 4.5
    EXPECT_NEAR(tap(*e, 0), 0.0f, 1e-5f);
}

TEST(SourceTick, SyncedCycleFollowsTheHostBeatUnlessARouteMovesTheRate) {
    Patch p = patch({constant(1.0f), synced_saw(1.0f)});
    const auto e = engine(p);
    run(*e, 1, playing(2.25));
    EXPECT_EQ(tap(*e, 1), -0.5f); // cycle 0.25

    // A rate route summing to 0.0001 frees the cycle: it counts on from 0.25 at the synced speed
    // (2 cycles a second at 120 BPM, 2^0.0004 faster) instead of jumping to the new position.
    p.routes = {to_param(0, 0, 1, Param::Rate, 0.0001f)};
    e->set_patch(p);
    run(*e, 1, playing(7.75));
    EXPECT_NEAR(tap(*e, 1), 2.0f * (0.25f + std::exp2(0.0004f) * 0.002f) - 1.0f, 1e-6f);

    // Locked again, it jumps to the song position.
    p.routes.clear();
    e->set_patch(p);
    run(*e, 1, playing(7.75));
    EXPECT_EQ(tap(*e, 1), 0.5f);
}

TEST(SourceTick, RoughFreesASyncedCycleToo) {
    Source s = synced_saw(1.0f);
    s.rough = 0.5f;
    const auto e = engine(patch({s}));
    run(*e, 1, playing(2.25));
    EXPECT_NE(tap(*e, 0), -0.5f); // counted on from 0 instead
    EXPECT_LT(tap(*e, 0), -0.99f);
}

TEST(SourceTick, ARateRouteMovesTheSpeedByOctavesOfFourTimesItsSum) {
    // A saw routed to its rate from a tap at 1 runs 2^(4 x amount) times as fast: after 100 ticks
    // its cycle is 0.1 s x its speed, and tap 0 reads 2 x cycle - 1. A routed synced rate runs
    // free at its synced speed, here one beat at 120 BPM: 2 Hz.
    struct Case {
        const char* what;
        Rate rate;
        float amount, cycle;
    };
    const Case cases[] = {
        {"0.25 doubles 1 Hz", hz(1.0f), 0.25f, 0.2f},
        {"-0.25 halves it", hz(1.0f), -0.25f, 0.05f},
        {"0.5 makes it four times as fast", hz(1.0f), 0.5f, 0.4f},
        {"-0.25 halves a synced speed", beats(1.0f), -0.25f, 0.1f},
    };
    for (const Case& c : cases) {
        Source saw = source(Shape{Shape::Saw{}}, c.rate);
        saw.spread = 0.0f;
        const auto e =
            engine(patch({constant(1.0f), saw}, {to_param(0, 0, 1, Param::Rate, c.amount)}));
        run(*e, 100);
        EXPECT_NEAR(tap(*e, 1), 2.0f * c.cycle - 1.0f, 1e-5f) << c.what;
    }
}

TEST(SourceTick, TapJReadsThePhaseJQuarterSpreadsOnFromTapZero) {
    // A still saw reads 2p - 1 at each tap's phase frac(j x spread x 0.25 + phase).
    struct Case {
        float phase, spread;
        std::array<float, 4> expected;
    };
    const Case cases[] = {
        {0.1f, 0.6f, {-0.8f, -0.5f, -0.2f, 0.1f}}, // phases 0.1, 0.25, 0.4, 0.55
        {0.6f, 1.0f, {0.2f, 0.7f, -0.8f, -0.3f}},  // phases 0.6, 0.85, 0.1, 0.35
    };
    for (const Case& c : cases) {
        Source s = still(Shape{Shape::Saw{}}, c.phase, 0.5f, 0.0f);
        s.spread = c.spread;
        const auto e = engine(patch({s}));
        run(*e, 1);
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_NEAR(tap(*e, 0, j), c.expected[j], 1e-6f)
                << "spread " << c.spread << " tap " << j;
    }
}

TEST(SourceTick, LowerSourcesAreReadOnTheSameTickOthersOneTickLate) {
    // Lattice fields and pendulums run their simulation late in the tick, side by side: a source
    // that reads one must still see its value of this tick.
    for (const Source& mover : {source(Shape{Shape::Saw{}}, hz(37.0f)),
                                source(Shape{Shape::Field{Motion::Rain}}, hz(3000.0f)),
                                source(Shape{Shape::Field{Motion::Wave}}, hz(3000.0f)),
                                source(Shape{Shape::Pendulum{}}, hz(7.0f))}) {
        std::vector<Source> sources(10, constant(0.0f));
        sources[2] = mover;
        sources[9] = mover;
        sources[6].offset = 0.25f; // 0.25 + 0.5 x its own previous value
        const auto e = engine(patch(sources, {to_param(2, 0, 5, Param::Offset, 1.0f),
                                              to_param(9, 0, 4, Param::Offset, 1.0f),
                                              to_param(6, 0, 6, Param::Offset, 0.5f)}));
        float previous_nine = 0.0f;
        float previous_six = 0.0f;
        bool moved = false;
        for (int t = 0; t < 150; ++t) {
            run(*e, 1);
            // Near, not equal: even without smoothing the value passes the smoothing formula.
            EXPECT_NEAR(tap(*e, 5), tap(*e, 2), 1e-6f) << t;
            EXPECT_NEAR(tap(*e, 4), previous_nine, 1e-6f) << t;
            EXPECT_NEAR(tap(*e, 6), 0.25f + 0.5f * previous_six, 1e-6f) << t;
            moved = moved || tap(*e, 9) != previous_nine;
            previous_nine = tap(*e, 9);
            previous_six = tap(*e, 6);
        }
        EXPECT_TRUE(moved) << "the mover must move for the test to show anything";
    }
}

TEST(SourceTick, SmoothRoutedTwiceItsSumIsATimeConstantInSeconds) {
    Source smoothed = constant(0.0f);
    smoothed.smooth = 0.1f;
    Patch p = patch({constant(1.0f), smoothed}, {to_param(0, 0, 1, Param::Smooth, 0.5f)});
    const auto e = engine(p);
    run(*e, 1); // the first value is taken as it is
    EXPECT_EQ(tap(*e, 1), 0.0f);
    p.sources[1].offset = 1.0f;
    e->set_patch(p);
    run(*e, 1); // 0.1 + 2 x 0.5 = 1.1 s
    EXPECT_NEAR(tap(*e, 1), 1.0 - std::exp(-0.001 / 1.1), 1e-7);
}

TEST(SourceTick, DisabledSourceReadsZeroAndKeepsItsSmoothingMemory) {
    Source s = constant(1.0f);
    s.smooth = 0.1f;
    Patch p = patch({s});
    const auto e = engine(p);
    run(*e, 1);
    EXPECT_EQ(tap(*e, 0), 1.0f);
    p.sources[0].enabled = false;
    e->set_patch(p);
    run(*e, 10);
    EXPECT_EQ(e->taps(), Engine::TapValues{});
    p.sources[0].enabled = true;
    p.sources[0].offset = 0.0f;
    e->set_patch(p);
    run(*e, 1); // smoothed from the old 1
    EXPECT_NEAR(tap(*e, 0), std::exp(-0.01), 1e-6);
}

TEST(SourceTick, AfterResetTheFirstValueIsNotSmoothed) {
    Source s = constant(1.0f);
    s.smooth = 0.5f;
    Patch p = patch({s});
    const auto e = engine(p);
    run(*e, 5);
    p.sources[0].offset = -1.0f;
    e->set_patch(p);
    e->reset();
    run(*e, 1);
    EXPECT_EQ(tap(*e, 0), -1.0f);
}

TEST(SourceTick, DecayBelowTenToTheMinusTwentyEndsAtZero) {
    Source s = constant(1e-19f);
    Patch p = patch({s});
    const auto e = engine(p);
    run(*e, 1);
    p.sources[0].offset = 0.0f;
    p.sources[0].smooth = 0.001f; // keeps e^-1 of the memory per tick: 3.7e-20, 1.4e-20, 5e-21
    e->set_patch(p);
    run(*e, 2);
    EXPECT_GT(tap(*e, 0), 1e-20f);
    run(*e, 1);
    EXPECT_EQ(tap(*e, 0), 0.0f);
}

TEST(SourceTick, PolarityDepthOffsetAndBits) {
    const Shape saw{Shape::Saw{}};
    struct Case {
        const char* what;
        float phase;
        bool unipolar;
        float depth, offset;
        std::uint8_t bits;
        float expected;
    };
    const Case cases[] = {
        {"unipolar, depth -1, offset 1, start of the cycle", 0.0f, true, -1.0f, 1.0f, 0, 1.0f},
        {"unipolar, depth -1, offset 1, mid cycle", 0.5f, true, -1.0f, 1.0f, 0, 0.5f},
        {"unipolar, depth -1, offset 1, late in the cycle", 0.9f, true, -1.0f, 1.0f, 0, 0.1f},
        {"1 bit, bipolar, above the middle", 0.6f, false, 1.0f, 0.0f, 1, 1.0f},
        {"1 bit, bipolar, below the middle", 0.4f, false, 1.0f, 0.0f, 1, -1.0f},
        {"1 bit, unipolar, high", 0.8f, true, 1.0f, 0.0f, 1, 1.0f},
        {"1 bit, unipolar, low", 0.2f, true, 1.0f, 0.0f, 1, 0.0f},
        {"3 bits, bipolar 0.3 onto 7 steps", 0.65f, false, 1.0f, 0.0f, 3, 3.0f / 7.0f},
        {"bits outside [-1, 1] on the same grid", 0.5f, false, 1.0f, 2.5f, 1, 3.0f},
        {"0 bits leave the value", 0.65f, false, 1.0f, 0.0f, 0, 0.3f},
        {"30 bits leave the value", 0.65f, false, 1.0f, 0.0f, 30, 0.3f},
    };
    for (const Case& c : cases) {
        Source s = still(saw, c.phase, 0.5f, 0.0f);
        s.unipolar = c.unipolar;
        s.depth = c.depth;
        s.offset = c.offset;
        s.bits = c.bits;
        const auto e = engine(patch({s}));
        run(*e, 1);
        EXPECT_NEAR(tap(*e, 0), c.expected, 1e-6f) << c.what;
    }
}

TEST(SourceTick, RoughAddsTheSlowRandomDrift) {
    // Slot 15 drifts from 0 towards its seeded target 0.0643533468 in about 377 ticks, then on
    // towards the engine's first draw, 0.758932829. rough 1 adds 0.3 x drift to the raw value.
    std::vector<Source> sources(16, Source::filler());
    sources[15] = still(Shape{Shape::Sine{}}, 0.0f, 0.5f, 0.0f);
    sources[15].rough = 1.0f;
    const auto e = engine(patch(sources));
    run(*e, 300);
    EXPECT_NEAR(tap(*e, 15), 0.0173723884f, 1e-5f);
    run(*e, 300);
    EXPECT_NEAR(tap(*e, 15), 0.152561113f, 1e-5f);
}

TEST(SourceTick, RoutedDepthAndRoughStayWithinTheirLimits) {
    // A still saw at 0.5 in slot 15, routed from a tap at 1. After 300 ticks the slot's drift
    // stands at its seeded target 0.0643533 x (0.5 - 0.5 cos(pi x 300 x 0.00265)) = 0.0579080,
    // and rough adds rough x 0.3 x that to the raw value.
    struct Case {
        const char* what;
        Param param;
        float base, amount, expected;
    };
    const Case cases[] = {
        {"depth 1 + 1 stays 1", Param::Depth, 1.0f, 1.0f, 0.5f},
        {"depth -1 - 1 stays -1", Param::Depth, -1.0f, -1.0f, -0.5f},
        {"depth 0.5 + 0.25", Param::Depth, 0.5f, 0.25f, 0.375f},
        {"rough 1 + 1 stays 1", Param::Rough, 1.0f, 1.0f, 0.5f + 0.0173723884f},
        {"rough 0.5 + 0.25", Param::Rough, 0.5f, 0.25f, 0.5f + 0.0130292904f},
        {"rough 0.5 - 1 stays 0", Param::Rough, 0.5f, -1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        std::vector<Source> sources(16, Source::filler());
        sources[0] = constant(1.0f);
        sources[15] = still(Shape{Shape::Saw{}}, 0.75f, 0.5f, 0.0f);
        if (c.param == Param::Depth)
            sources[15].depth = c.base;
        else
            sources[15].rough = c.base;
        const auto e = engine(patch(sources, {to_param(0, 0, 15, c.param, c.amount)}));
        run(*e, 300);
        EXPECT_NEAR(tap(*e, 15), c.expected, 1e-6f) << c.what;
    }
}

} // namespace
} // namespace zentrel
