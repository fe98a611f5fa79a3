/*
 * Tests for the values a new patch starts with: each shape's start a and b, the starter Source and
 * Output a slot gets, the disabled fillers, and the default patch that wires eight starter sources
 * to the first eight outputs. The expected numbers follow shared rules. A starter source's rate is
 * 0.25 Hz times its slot plus one, and its a and b are its shape's start values. Only slots 0 and
 * 1 start enabled, and an output's CC number is 16 plus its index.
 */
#include "zentrel/patch.hpp"

#include <gtest/gtest.h>

namespace zentrel {
namespace {

// Wraps a field motion in a Shape so that the case tables stay short.
Shape field(Motion motion) {
    return Shape{Shape::Field{motion}};
}

TEST(StartValues, EachShapeStartsWithItsAAndB) {
    struct Case {
        const char* name;
        Shape shape;
        float a, b;
    };
    // The six field motions share one Shape alternative yet start with different values, so
    // start_values must look at the motion as well as the alternative.
    const Case cases[] = {
        {"sine", Shape{Shape::Sine{}}, 0.5f, 0.0f},
        {"triangle", Shape{Shape::Triangle{}}, 0.5f, 0.5f},
        {"saw", Shape{Shape::Saw{}}, 0.5f, 0.0f},
        {"square", Shape{Shape::Square{}}, 0.5f, 0.0f},
        {"sampleHold", Shape{Shape::SampleHold{}}, 1.0f, 0.0f},
        {"smoothRandom", Shape{Shape::SmoothRandom{}}, 1.0f, 1.0f},
        {"morph", Shape{Shape::Morph{}}, 0.0f, 0.5f},
        {"drawn", Shape{Shape::Drawn{{0.25f, -1.0f}}}, 0.5f, 0.0f},
        {"field drift", field(Motion::Drift), 0.5f, 0.3f},
        {"field flow", field(Motion::Flow), 0.5f, 0.0f},
        {"field spin", field(Motion::Spin), 0.5f, 0.0f},
        {"field rain", field(Motion::Rain), 0.6f, 0.4f},
        {"field wave", field(Motion::Wave), 0.6f, 0.0f},
        {"field cells", field(Motion::Cells), 0.5f, 0.3f},
        {"pendulum", Shape{Shape::Pendulum{}}, 0.6f, 0.5f},
        {"lorenz", Shape{Shape::Lorenz{}}, 0.6f, 0.5f},
        {"cvIn", Shape{Shape::CvIn{3}}, 0.3f, 0.5f},
        {"wander", Shape{Shape::Wander{}}, 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        // The values are compared exactly because they are written constants, not results of
        // arithmetic.
        const auto [a, b] = Shape::start_values(c.shape);
        EXPECT_EQ(a, c.a) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
    }
}

TEST(WithShape, StarterSourceTakesSlotRateAndStartValues) {
    // At slot 5 the rate is 0.25 x (5 + 1) = 1.5 Hz, and a and b are rain's start values (0.6,
    // 0.4). The source is disabled because it is past slot 1, and every other field has its
    // neutral value.
    const Source rain = Source::with_shape(5, field(Motion::Rain));
    EXPECT_FALSE(rain.enabled);
    EXPECT_EQ(rain.shape, field(Motion::Rain));
    EXPECT_EQ(rain.rate, Rate{Rate::Free{1.5f}});
    EXPECT_EQ(rain.a, 0.6f);
    EXPECT_EQ(rain.b, 0.4f);
    EXPECT_EQ(rain.phase, 0.0f);
    EXPECT_EQ(rain.spread, 1.0f);
    EXPECT_EQ(rain.depth, 1.0f);
    EXPECT_EQ(rain.offset, 0.0f);
    EXPECT_FALSE(rain.unipolar);
    EXPECT_EQ(rain.smooth, 0.0f);
    EXPECT_EQ(rain.rough, 0.0f);
    EXPECT_EQ(rain.bits, 0);

    // A drawn shape keeps its table exactly as given. Slot 0 gives 0.25 x (0 + 1) = 0.25 Hz and
    // starts enabled.
    const Source drawn = Source::with_shape(0, Shape{Shape::Drawn{{0.1f, 0.9f, -0.3f}}});
    EXPECT_TRUE(drawn.enabled);
    EXPECT_EQ(drawn.shape, (Shape{Shape::Drawn{{0.1f, 0.9f, -0.3f}}}));
    EXPECT_EQ(drawn.rate, Rate{Rate::Free{0.25f}});
    EXPECT_EQ(drawn.a, 0.5f);
    EXPECT_EQ(drawn.b, 0.0f);

    // The same shape at slots 1 and 2 shows that enabling follows the slot, not the shape.
    EXPECT_TRUE(Source::with_shape(1, Shape{Shape::Sine{}}).enabled);
    EXPECT_FALSE(Source::with_shape(2, Shape{Shape::Sine{}}).enabled);
}

TEST(Filler, SourceFillerIsADisabledOneHertzSine) {
    // Every field is named, so the comparison pins each filler value.
    const Source expected{.enabled = false,
                          .shape = Shape{Shape::Sine{}},
                          .rate = Rate{Rate::Free{1.0f}},
                          .phase = 0.0f,
                          .a = 0.5f,
                          .b = 0.0f,
                          .spread = 1.0f,
                          .depth = 1.0f,
                          .offset = 0.0f,
                          .unipolar = false,
                          .smooth = 0.0f,
                          .rough = 0.0f,
                          .bits = 0};
    EXPECT_EQ(Source::filler(), expected);
}

TEST(Filler, OutputStarterAndFiller) {
    // Built field by field from a default Output. Quantize and hold are emptied, so a starter with
    // either one set would fail the comparison.
    Output expected;
    expected.enabled = true;
    expected.channel = 0;
    expected.cc = 16;
    expected.fine = false;
    expected.message = Message::Cc;
    expected.bipolar = true;
    expected.offset = 0.0f;
    expected.dest = Dest{Dest::Midi{}};
    expected.signal = Signal{Signal::Routed{}};
    expected.volts = Volts{-5.0f, 5.0f};
    expected.threshold = 0.5f;
    expected.gate_volts = 5.0f;
    expected.quantize.reset();
    expected.hold.reset();
    EXPECT_EQ(Output::starter(0), expected);

    // Only the cc changes between starters 0 and 1, following 16 + index.
    expected.cc = 17;
    EXPECT_EQ(Output::starter(1), expected);

    // Output 63 gets cc 16 + 63 = 79 and is disabled, like every output past the first two.
    expected.enabled = false;
    expected.cc = 79;
    EXPECT_EQ(Output::starter(63), expected);

    // The filler equals starter 0 except that it is disabled.
    expected.cc = 16;
    EXPECT_EQ(Output::filler(), expected);
}

TEST(DefaultPatch, EightStarterSourcesDrivingTheFirstEightOutputs) {
    const Patch patch = default_patch();
    ASSERT_EQ(patch.sources.size(), 8u);
    ASSERT_EQ(patch.routes.size(), 8u);
    ASSERT_EQ(patch.outputs.size(), 64u);
    EXPECT_EQ(patch.tempo, 120.0f);

    struct Row {
        Shape shape;
        float hz, a, b;
        bool enabled;
    };
    // Rates step by 0.25 Hz, following the slot rate rule. Each a and b matches that shape's row
    // in the start-value table, and only the first two rows are enabled.
    const Row rows[] = {
        {Shape{Shape::Sine{}}, 0.25f, 0.5f, 0.0f, true},
        {Shape{Shape::Triangle{}}, 0.5f, 0.5f, 0.5f, true},
        {Shape{Shape::Saw{}}, 0.75f, 0.5f, 0.0f, false},
        {Shape{Shape::Square{}}, 1.0f, 0.5f, 0.0f, false},
        {Shape{Shape::SmoothRandom{}}, 1.25f, 1.0f, 1.0f, false},
        {Shape{Shape::SampleHold{}}, 1.5f, 1.0f, 0.0f, false},
        {Shape{Shape::Morph{}}, 1.75f, 0.0f, 0.5f, false},
        {field(Motion::Drift), 2.0f, 0.5f, 0.3f, false},
    };
    for (std::uint64_t i = 0; i < 8; ++i) {
        const Source& s = patch.sources[i];
        EXPECT_EQ(s.shape, rows[i].shape) << i;
        EXPECT_EQ(s.rate, Rate{Rate::Free{rows[i].hz}}) << i;
        EXPECT_EQ(s.a, rows[i].a) << i;
        EXPECT_EQ(s.b, rows[i].b) << i;
        EXPECT_EQ(s.enabled, rows[i].enabled) << i;
        // Source i feeds output i through tap 0 at full amount, one route per source.
        EXPECT_EQ(patch.routes[i],
                  (Route{.from = i, .tap = 0, .target = Target{Target::Output{i}}, .amount = 1.0f}))
            << i;
    }
    for (std::uint64_t i = 0; i < 64; ++i) {
        // CC numbers run from 16 to 79, and only outputs 0 and 1 start enabled.
        EXPECT_EQ(patch.outputs[i].cc, 16 + i) << i;
        EXPECT_EQ(patch.outputs[i].enabled, i < 2) << i;
    }
}

} // namespace
} // namespace zentrel
