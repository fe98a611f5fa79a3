// The emitted stream depends only on the ticks run, never on how they are grouped into engine
// calls; and running ticks allocates nothing.
#include "allocation_counter.hpp"
#include "engine_test_support.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace zentrel {
namespace {

using namespace testing;

// Every source on, of all but two kinds (drift and cells), routed into one another's parameters and
// into all 64 outputs, which send every kind of message and signal.
Patch heavily_routed() {
    Patch p;
    const std::vector<Shape> shapes = every_shape();
    // Shape index i x 5 mod 18: since 5 and 18 share no factor, the 16 picks are distinct, and the
    // two never reached are 8 and 13, drift and cells; for example i = 12 gives 60 mod 18 = 6.
    for (std::size_t i = 0; i < 16; ++i) {
        Source s = source(shapes[i * 5 % shapes.size()],
                          i % 3 == 0 ? beats(0.25f * static_cast<float>(i + 1))
                                     : hz(0.7f + 2.3f * static_cast<float>(i)));
        s.a = 0.1f + 0.05f * static_cast<float>(i);
        s.b = 0.9f - 0.05f * static_cast<float>(i);
        s.spread = 0.25f * static_cast<float>(i % 5);
        s.smooth = i % 4 == 0 ? 0.02f : 0.0f;
        s.rough = i % 5 == 0 ? 0.4f : 0.0f;
        s.unipolar = i % 2 == 1;
        s.bits = i == 7 ? 5 : 0;
        p.sources.push_back(s);
    }
    for (std::uint64_t k = 0; k < 200; ++k) {
        // Amounts run from -0.12 to 0.12 in steps of 0.04 as k mod 7 goes 0 to 6, so one route in
        // seven has amount 0.
        const float amount = 0.04f * static_cast<float>(static_cast<int>(k % 7) - 3);
        // One route in three goes to an output; the others go to source parameters, cycling
        // through Param values 0 to 8.
        if (k % 3 == 0)
            p.routes.push_back(to_output(k % 16, k / 16 % 4, k * 7 % 64, amount));
        else
            p.routes.push_back(
                to_param(k % 16, k / 16 % 4, k * 5 % 16, static_cast<Param>(k % 9), amount));
    }
    for (std::uint64_t o = 0; o < 64; ++o) {
        // Source o/4, tap o%4 feeds output o at full amount, so each of the 16 sources' 64 taps
        // drives exactly one output.
        p.routes.push_back(to_output(o / 4, o % 4, o, 1.0f));
        p.outputs.push_back(output_of_every_kind(o));
    }
    return p;
}

// What happens to the engine between runs of ticks, the same whatever the split.
struct Segment {
    std::size_t ticks;
    HostTransport transport;
    // Runs on the engine before the segment's first tick; by default it does nothing.
    std::function<void(Engine&)> before = [](Engine&) {};
};

struct Stream {
    std::vector<EngineEvent> events; // each with its tick counted from the first call
    Engine::TapValues taps;
    Engine::OutputValues outputs;
};

// Runs the segments, cutting each into calls of the sizes `next_call` gives.
Stream run_split(const Patch& p, const std::vector<Segment>& segments,
                 const std::function<std::size_t()>& next_call) {
    const auto e = engine(p);
    auto list = std::make_unique<EventList>();
    Stream stream;
    std::uint64_t start = 0;
    for (const Segment& segment : segments) {
        segment.before(*e);
        for (std::size_t left = segment.ticks; left > 0;) {
            // The uneven split can ask for 0 ticks; such a call must emit nothing and leave `left`
            // as it was.
            const std::size_t ticks = std::min(next_call(), left);
            list->clear();
            e->step(ticks, segment.transport, *list);
            EXPECT_GT(list->free(), 0u) << "a full list would defer events";
            for (EngineEvent event : list->events()) {
                // Event ticks count from the start of their call, so adding the ticks already run
                // puts all of them on one timeline.
                event.tick += start;
                stream.events.push_back(event);
            }
            start += ticks;
            left -= ticks;
        }
    }
    stream.taps = e->taps();
    stream.outputs = e->output_values();
    return stream;
}

void expect_same_stream(const Stream& split, const Stream& one_by_one, const char* what) {
    // Sizes are checked first, so the per-event loop stays in range for both streams and names the
    // first differing event.
    ASSERT_EQ(split.events.size(), one_by_one.events.size()) << what;
    for (std::size_t n = 0; n < split.events.size(); ++n)
        ASSERT_EQ(split.events[n], one_by_one.events[n]) << what << " event " << n;
    EXPECT_EQ(split.taps, one_by_one.taps) << what;
    EXPECT_EQ(split.outputs, one_by_one.outputs) << what;
}

void expect_same_for_any_split(const Patch& p, const std::vector<Segment>& segments) {
    const Stream one_by_one = run_split(p, segments, [] { return std::size_t{1}; });
    // More than a thousand events ensures the comparison covers real output, not two empty
    // streams.
    EXPECT_GT(one_by_one.events.size(), 1000u);
    expect_same_stream(run_split(p, segments, [] { return std::size_t{4}; }), one_by_one, "fours");
    // A fixed seed keeps the uneven call sizes, 0 to 8, the same on every run.
    std::mt19937 random(7);
    expect_same_stream(run_split(p, segments, [&] { return std::size_t{random() % 9}; }),
                       one_by_one, "uneven");
}

TEST(EngineStream, DefaultPatchGivesTheSameStreamForAnySplit) {
    expect_same_for_any_split(default_patch(), {{.ticks = 6000, .transport = no_host}});
}

TEST(EngineStream, HeavilyRoutedPatchGivesTheSameStreamForAnySplit) {
    // Source 3 switches to a flow field and output 9 to cc 90, so the last segment meets a fresh
    // chaos state and a changed message; earlier segments give a stopped host at 93 BPM and a
    // reset.
    Patch changed = heavily_routed();
    changed.sources[3].shape = Shape{Shape::Field{Motion::Flow}};
    changed.outputs[9].cc = 90;
    expect_same_for_any_split(
        heavily_routed(),
        {{.ticks = 1500, .transport = no_host},
         {.ticks = 700, .transport = stopped(93.0f)},
         {.ticks = 900, .transport = no_host, .before = [](Engine& e) { e.reset(); }},
         {.ticks = 900, .transport = no_host, .before = [&](Engine& e) { e.set_patch(changed); }}});
}

TEST(EngineStream, RunningTicksAllocatesNothing) {
    const auto e = engine(heavily_routed());
    auto list = std::make_unique<EventList>();
    // Counted after the engine and list exist; the loop covers both transports, switching every
    // 150 calls, and a reset at call 500.
    const long before = allocation_count();
    for (int call = 0; call < 1000; ++call) {
        list->clear();
        e->step(4, call % 300 < 150 ? no_host : stopped(), *list);
        if (call == 500) e->reset();
    }
    EXPECT_EQ(allocation_count() - before, 0);
}

} // namespace
} // namespace zentrel
