#pragma once

#include "zentrel/engine.hpp"

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

// Terse patch records and a way to run an engine for engine tests.
namespace zentrel {

inline std::ostream& operator<<(std::ostream& out, const EngineEvent& e) {
    return out << "{tick " << e.tick << ", status 0x" << std::hex << int(e.status) << std::dec
               << ", ch " << int(e.channel) << ", " << int(e.data1) << ", " << int(e.data2) << "}";
}

namespace testing {

inline Rate hz(float value) {
    return Rate{Rate::Free{value}};
}
inline Rate beats(float value) {
    return Rate{Rate::Sync{value}};
}

// One of every kind of shape: the eight waves, the six fields, pendulum, lorenz, wander, cvIn.
inline std::vector<Shape> every_shape() {
    return {Shape{Shape::Sine{}},
            Shape{Shape::Triangle{}},
            Shape{Shape::Saw{}},
            Shape{Shape::Square{}},
            Shape{Shape::SampleHold{}},
            Shape{Shape::SmoothRandom{}},
            Shape{Shape::Morph{}},
            Shape{Shape::Drawn{{0.2f, -0.7f, 1.0f, 0.1f}}},
            Shape{Shape::Field{Motion::Drift}},
            Shape{Shape::Field{Motion::Flow}},
            Shape{Shape::Field{Motion::Spin}},
            Shape{Shape::Field{Motion::Rain}},
            Shape{Shape::Field{Motion::Wave}},
            Shape{Shape::Field{Motion::Cells}},
            Shape{Shape::Pendulum{}},
            Shape{Shape::Lorenz{}},
            Shape{Shape::Wander{}},
            Shape{Shape::CvIn{3}}};
}

// An enabled source of `shape` at `rate`, every other field at its default.
inline Source source(Shape shape, Rate rate = hz(0.0f)) {
    Source s;
    s.shape = std::move(shape);
    s.rate = rate;
    return s;
}

// A periodic shape standing still at `phase` with all four taps on it: its taps are the raw
// wave values there.
inline Source still(Shape shape, float phase, float a, float b) {
    Source s = source(std::move(shape));
    s.phase = phase;
    s.a = a;
    s.b = b;
    s.spread = 0.0f;
    return s;
}

// A source whose four taps all hold `value`.
inline Source constant(float value) {
    Source s = source(Shape{Shape::Sine{}});
    s.depth = 0.0f;
    s.offset = value;
    return s;
}

inline Route to_param(std::uint64_t from, std::uint64_t tap, std::uint64_t index, Param param,
                      float amount) {
    return Route{.from = from,
                 .tap = tap,
                 .target = Target{Target::Source{.index = index, .param = param}},
                 .amount = amount};
}

inline Route to_output(std::uint64_t from, std::uint64_t tap, std::uint64_t index, float amount) {
    return Route{.from = from,
                 .tap = tap,
                 .target = Target{Target::Output{.index = index}},
                 .amount = amount};
}

// An enabled 7-bit controller output on channel 0 (bipolar, routed, no offset).
inline Output cc_output(std::uint8_t cc) {
    Output o;
    o.cc = cc;
    return o;
}

// A unipolar output that sits at `value` without routes.
inline Output fixed(Output o, float value) {
    o.bipolar = false;
    o.offset = value;
    return o;
}

inline Output note_output(float low, float high) {
    Output o;
    o.dest = Dest{Dest::MidiNote{}};
    o.volts = Volts{.low = low, .high = high};
    return o;
}

// Output o of a patch that sends every kind of message and signal: 7-bit and 14-bit
// controllers, bend, pressure, quantised and held notes, clock, run and reset.
inline Output output_of_every_kind(std::uint64_t o) {
    Output out = cc_output(static_cast<std::uint8_t>(o));
    out.channel = static_cast<std::uint8_t>(o % 16);
    switch (o % 8) {
    case 1:
        out.fine = true;
        break;
    case 2:
        out.message = Message::Bend;
        break;
    case 3:
        out.message = Message::Pressure;
        break;
    case 4:
        out.dest = Dest{Dest::MidiNote{}};
        out.quantize = Quantize{.scale = Scale::Dorian, .root = 3, .tuning = std::nullopt};
        break;
    case 5:
        out.signal = Signal{Signal::Clock{static_cast<float>(o % 5 + 1)}};
        break;
    case 6:
        out.signal = o % 16 == 6 ? Signal{Signal::Run{}} : Signal{Signal::Reset{}};
        break;
    case 7:
        out.dest = Dest{Dest::MidiNote{}};
        out.hold = 0.125f;
        break;
    default:
        out.bipolar = o % 16 == 0;
        break;
    }
    return out;
}

inline Patch patch(std::vector<Source> sources, std::vector<Route> routes = {},
                   std::vector<Output> outputs = {}) {
    return Patch{.sources = std::move(sources),
                 .routes = std::move(routes),
                 .outputs = std::move(outputs),
                 .tempo = 120.0f};
}

// Engines are large; tests keep theirs on the heap.
inline std::unique_ptr<Engine> engine(Patch p) {
    return std::make_unique<Engine>(std::move(p));
}

// The host playing at 120 BPM from `beat`, or only giving a tempo, or giving nothing.
inline HostTransport playing(double beat, float tempo = 120.0f) {
    return HostTransport{.beat = beat, .tempo = tempo};
}
inline HostTransport stopped(float tempo = 120.0f) {
    return HostTransport{.beat = std::nullopt, .tempo = tempo};
}
inline const HostTransport no_host{};

// One engine call of `ticks` ticks with `room` places in the event list; its events.
inline std::vector<EngineEvent> run(Engine& e, std::size_t ticks,
                                    const HostTransport& transport = no_host,
                                    std::size_t room = EventList::max_room) {
    auto list = std::make_unique<EventList>(room);
    e.step(ticks, transport, *list);
    return {list->events().begin(), list->events().end()};
}

// Tap j of source s as of the last tick.
inline float tap(const Engine& e, std::size_t s, std::size_t j = 0) {
    return e.taps()[s * Engine::taps_per_source + j];
}

} // namespace testing
} // namespace zentrel
