/*
 * Builds the starting patch and its parts. Each shape kind has its own pair of start values for a
 * and b, which with_shape applies to a new source. default_patch makes eight sources, one per
 * listed shape, and routes tap 0 of each to the output with the same index at amount 1. It then
 * adds 64 outputs on CC 16 upward and sets the tempo to 120. In every case only slots 0 and 1
 * start enabled.
 */
#include "zentrel/patch.hpp"

#include <array>
#include <type_traits>

namespace zentrel {

namespace {

// Start values of a field, indexed by its motion's number (drift, flow, spin, rain, wave, cells).
constexpr std::array<float, 6> field_start_a{0.5f, 0.5f, 0.5f, 0.6f, 0.6f, 0.5f};
constexpr std::array<float, 6> field_start_b{0.3f, 0.0f, 0.0f, 0.4f, 0.0f, 0.3f};

} // namespace

// Returns the start (a, b) pair for whichever alternative the shape holds. Pendulum and Lorenz
// share one pair, and every alternative not named here falls to the final branch.
std::pair<float, float> Shape::start_values(const Shape& shape) {
    return std::visit(
        [](const auto& s) -> std::pair<float, float> {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Triangle>)
                return {0.5f, 0.5f};
            else if constexpr (std::is_same_v<S, SampleHold>)
                return {1.0f, 0.0f};
            else if constexpr (std::is_same_v<S, SmoothRandom>)
                return {1.0f, 1.0f};
            else if constexpr (std::is_same_v<S, Morph>)
                return {0.0f, 0.5f};
            else if constexpr (std::is_same_v<S, Field>) {
                // The motion's numeric value indexes the six-entry tables, so it must be below 6.
                const auto motion = static_cast<std::size_t>(s.motion);
                return {field_start_a[motion], field_start_b[motion]};
            } else if constexpr (std::is_same_v<S, Pendulum> || std::is_same_v<S, Lorenz>)
                return {0.6f, 0.5f};
            else if constexpr (std::is_same_v<S, CvIn>)
                return {0.3f, 0.5f};
            else if constexpr (std::is_same_v<S, Wander>)
                return {0.4f, 0.4f};
            else
                return {0.5f, 0.0f}; // sine, saw, square, drawn
        },
        shape.value);
}

// Only slots 0 and 1 start enabled. The free rate grows with the slot: slot 0 gets 0.25 and slot 3
// gets 1.0.
Source Source::with_shape(std::uint64_t slot, Shape shape) {
    const auto [a, b] = Shape::start_values(shape);
    return Source{.enabled = slot < 2,
                  .shape = std::move(shape),
                  .rate = Rate{Rate::Free{static_cast<float>(slot + 1) * 0.25f}},
                  .a = a,
                  .b = b};
}

// A disabled sine at free rate 1, with a and b left at their defaults.
Source Source::filler() {
    return Source{.enabled = false, .shape = Shape{Shape::Sine{}}, .rate = Rate{Rate::Free{1.0f}}};
}

// The CC number is 16 plus the slot, so slot 63 gets 79. The uint8 cast wraps for slots from 240
// up.
Output Output::starter(std::uint64_t slot) {
    Output output;
    output.enabled = slot < 2;
    output.cc = static_cast<std::uint8_t>(16 + slot);
    return output;
}

// The same as starter(0), so CC 16, but disabled.
Output Output::filler() {
    Output output = starter(0);
    output.enabled = false;
    return output;
}

Patch default_patch() {
    const std::array<Shape, 8> shapes{
        Shape{Shape::Sine{}},   Shape{Shape::Triangle{}},           Shape{Shape::Saw{}},
        Shape{Shape::Square{}}, Shape{Shape::SmoothRandom{}},       Shape{Shape::SampleHold{}},
        Shape{Shape::Morph{}},  Shape{Shape::Field{Motion::Drift}},
    };
    Patch patch;
    // Source slot k feeds output k through its tap 0, so the source and route indices line up.
    for (std::uint64_t slot = 0; slot < shapes.size(); ++slot) {
        patch.sources.push_back(Source::with_shape(slot, shapes[slot]));
        patch.routes.push_back(Route{.from = slot,
                                     .tap = 0,
                                     .target = Target{Target::Output{.index = slot}},
                                     .amount = 1.0f});
    }
    // There are 64 outputs but only eight routes, so outputs 8 to 63 receive nothing at first.
    for (std::uint64_t slot = 0; slot < 64; ++slot)
        patch.outputs.push_back(Output::starter(slot));
    patch.tempo = 120.0f;
    return patch;
}

} // namespace zentrel
