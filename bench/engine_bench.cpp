// The cost of one 1 ms engine tick for the default patch and for patches built to be heavy: every
// source running one shape with all 64 outputs sending every tick, the heaviest chaos systems,
// and large route lists. Each iteration is one tick, so the time per iteration is the tick's
// share of the 1 ms budget.
#include "bench_patches.hpp"
#include "zentrel/engine.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using zentrel::Engine;
using zentrel::EventList;
using zentrel::HostTransport;
using zentrel::Param;
using zentrel::Patch;
using zentrel::Route;
using zentrel::Target;
using zentrel::bench::sixteen;

Route to_output(std::uint64_t from, std::uint64_t tap, std::uint64_t index, float amount) {
    return Route{.from = from,
                 .tap = tap,
                 .target = Target{Target::Output{.index = index}},
                 .amount = amount};
}

// Sixteen sines with `count` routes spread over every tap and every target (source parameters
// and outputs alike), small amounts so that nothing runs away.
Patch routed(std::uint64_t count) {
    Patch p = sixteen(R"({"kind":"sine"})", 3.0f, false);
    p.routes.clear();
    // Route k drives group k mod 208; over 13,312 routes each group gets each tap once.
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::uint64_t group = k % 208;
        const std::uint64_t tap = (k / 208 + k) % 64;
        const float amount = 0.001f * static_cast<float>(k % 5 + 1);
        if (group < 144)
            p.routes.push_back(
                Route{.from = tap / 4,
                      .tap = tap % 4,
                      .target = Target{Target::Source{.index = group / 9,
                                                      .param = static_cast<Param>(group % 9)}},
                      .amount = amount});
        else
            p.routes.push_back(to_output(tap / 4, tap % 4, group - 144, amount));
    }
    return p;
}

// Sixteen fields of `motion` with every source's a and b set.
Patch fields(const char* motion, float hz, float a, float b) {
    Patch p = sixteen(std::string(R"({"kind":"field","motion":")") + motion + "\"}", hz, false);
    for (zentrel::Source& source : p.sources) {
        source.a = a;
        source.b = b;
    }
    return p;
}

void BM_Tick(benchmark::State& bench, const Patch& patch) {
    const auto engine = std::make_unique<Engine>(patch);
    const auto events = std::make_unique<EventList>();
    const HostTransport transport{};
    std::size_t sent = 0;
    for (auto _ : bench) {
        events->clear();
        engine->step(1, transport, *events);
        sent += events->size();
    }
    bench.counters["events_per_tick"] =
        static_cast<double>(sent) / static_cast<double>(bench.iterations());
    // The tick's time over the 1 ms it stands for, in percent: the share of one core the patch
    // takes (the library prints an inverted counter with an "s", which means nothing here).
    bench.counters["core_percent"] = benchmark::Counter(
        0.00001, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK_CAPTURE(BM_Tick, default_patch, zentrel::default_patch());
// 480 Hz moves every shape, the stepped and random ones included, on nearly every tick.
BENCHMARK_CAPTURE(BM_Tick, sine, sixteen(R"({"kind":"sine"})", 480.0f, true));
BENCHMARK_CAPTURE(BM_Tick, triangle, sixteen(R"({"kind":"triangle"})", 480.0f, true));
BENCHMARK_CAPTURE(BM_Tick, saw, sixteen(R"({"kind":"saw"})", 480.0f, true));
BENCHMARK_CAPTURE(BM_Tick, square, sixteen(R"({"kind":"square"})", 480.0f, true));
BENCHMARK_CAPTURE(BM_Tick, sample_hold, sixteen(R"({"kind":"sampleHold"})", 480.0f, true));
BENCHMARK_CAPTURE(BM_Tick, smooth_random, sixteen(R"({"kind":"smoothRandom"})", 480.0f, true));
BENCHMARK_CAPTURE(BM_Tick, morph, sixteen(R"({"kind":"morph"})", 480.0f, true));
BENCHMARK_CAPTURE(BM_Tick, drawn,
                  sixteen(R"({"kind":"drawn","table":[0.1,-0.8,0.6,1,-0.3,0]})", 480.0f, true));
// 200 Hz: six lattice steps per source every tick, the limit.
BENCHMARK_CAPTURE(BM_Tick, rain_200hz,
                  sixteen(R"({"kind":"field","motion":"rain"})", 200.0f, false));
BENCHMARK_CAPTURE(BM_Tick, wave_200hz,
                  sixteen(R"({"kind":"field","motion":"wave"})", 200.0f, false));
// 20 Hz: 16 Runge-Kutta sub-steps per pendulum every tick, the limit.
BENCHMARK_CAPTURE(BM_Tick, pendulum_20hz, sixteen(R"({"kind":"pendulum"})", 20.0f, false));
// The worst legal patches. At 300 kHz every field meets the cap of 64 events a tick (64 wave
// pushes or rain drops) besides its six lattice steps.
BENCHMARK_CAPTURE(BM_Tick, wave_event_cap, fields("wave", 300000.0f, 0.6f, 0.4f));
BENCHMARK_CAPTURE(BM_Tick, rain_event_cap, fields("rain", 300000.0f, 0.6f, 0.4f));
// Six lattice steps a tick with the fewest events (one rain drop per 400 steps) and the
// strongest damping: the surfaces mostly decay towards 0.
BENCHMARK_CAPTURE(BM_Tick, lattice_decay, fields("rain", 150.0f, 0.0f, 0.0f));
// 40 Hz: 32 Euler sub-steps per Lorenz source every tick, the limit.
BENCHMARK_CAPTURE(BM_Tick, lorenz_40hz, sixteen(R"({"kind":"lorenz"})", 40.0f, false));
BENCHMARK_CAPTURE(BM_Tick, routes_200, routed(200));
// Every tap into every source parameter and every output: 64 x (16 x 9 + 64).
BENCHMARK_CAPTURE(BM_Tick, routes_13312, routed(13312));
