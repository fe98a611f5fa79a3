// Values that would otherwise break a source for good: infinite rates, a smoothing memory that
// holds NaN, and controls that are not numbers where they become indices.
#include "engine_test_support.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zentrel {
namespace {

using namespace testing;

constexpr float infinity = std::numeric_limits<float>::infinity();

TEST(EngineGuards, InfiniteRateStandsStillAndTheCycleRecovers) {
    // A rate of 1e39 reads as infinity.
    Patch p = patch({source(Shape{Shape::Saw{}}, hz(infinity))});
    const auto e = engine(p);
    run(*e, 10);
    EXPECT_EQ(tap(*e, 0), -1.0f); // cycle still 0
    p.sources[0].rate = hz(250.0f);
    e->set_patch(p);
    run(*e, 1);
    EXPECT_EQ(tap(*e, 0), -0.5f); // 0.25 of a cycle on, not NaN
}

TEST(EngineGuards, RateRouteBeyondTheFloatRangeStandsStill) {
    // amount 100 x tap 1 makes the exponent 400: 2^400 overflows.
    Patch p = patch({constant(1.0f), source(Shape{Shape::Saw{}}, hz(1.0f))},
                    {to_param(0, 0, 1, Param::Rate, 100.0f)});
    const auto e = engine(p);
    run(*e, 10);
    EXPECT_EQ(tap(*e, 1), -1.0f);
    p.routes.clear();
    e->set_patch(p);
    run(*e, 1);
    EXPECT_NEAR(tap(*e, 1), 2.0f * 0.001f - 1.0f, 1e-6f);
}

TEST(EngineGuards, ChaosAtAnInfiniteRateStandsStill) {
    const auto e = engine(patch({source(Shape{Shape::Field{Motion::Drift}}, hz(infinity))}));
    run(*e, 1);
    const Engine::TapValues first = e->taps();
    run(*e, 20);
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_TRUE(std::isfinite(tap(*e, 0, j))) << j;
        EXPECT_EQ(tap(*e, 0, j), first[j]) << j;
    }
}

TEST(EngineGuards, SmoothingMemoryThatIsNotANumberStartsAfresh) {
    Source smoothed = constant(0.5f);
    smoothed.smooth = 0.1f;
    // An infinite amount times a tap at 0 makes the offset NaN.
    Patch p = patch({constant(0.0f), smoothed}, {to_param(0, 0, 1, Param::Offset, infinity)});
    const auto e = engine(p);
    run(*e, 3);
    EXPECT_TRUE(std::isnan(tap(*e, 1)));
    p.routes.clear();
    e->set_patch(p);
    run(*e, 1);
    EXPECT_EQ(tap(*e, 1), 0.5f);
    p.sources[1].offset = 1.5f; // and smoothing works again from there
    e->set_patch(p);
    run(*e, 1);
    EXPECT_NEAR(tap(*e, 1), 0.5 + (1.0 - std::exp(-0.01)), 1e-6);
}

TEST(EngineGuards, ControlsThatAreNotNumbersNeverIndexPastATable) {
    for (const Shape& shape : every_shape()) {
        // Rate, phase, a, b and spread all NaN: an infinite amount times a tap at 0.
        std::vector<Route> routes;
        for (const Param param : {Param::Rate, Param::Phase, Param::A, Param::B, Param::Spread})
            routes.push_back(to_param(0, 0, 1, param, infinity));
        routes.push_back(to_output(1, 0, 0, 1.0f));
        const auto e =
            engine(patch({constant(0.0f), source(shape, hz(250.0f))}, routes, {cc_output(1)}));
        for (int t = 0; t < 20; ++t) {
            for (const EngineEvent& event : run(*e, 1))
                EXPECT_LE(event.data2, 127) << shape.value.index();
            for (std::size_t j = 0; j < 4; ++j) {
                const float v = tap(*e, 1, j);
                EXPECT_TRUE(std::isnan(v) || (v >= -1.0f && v <= 1.0f))
                    << shape.value.index() << " tap " << j << ": " << v;
            }
        }
    }
}

} // namespace
} // namespace zentrel
