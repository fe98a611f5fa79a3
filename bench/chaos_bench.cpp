// The cost of one 1 ms tick of each chaos generator at its heaviest setting. Sixteen sources may
// run one each every tick, so a tick's share of the 1 ms budget is what matters.
#include "zentrel/chaos.hpp"

#include <benchmark/benchmark.h>

namespace {

using zentrel::ChaosInput;
using zentrel::ChaosKind;
using zentrel::ChaosState;
using zentrel::Rng;

ChaosInput tick(float rate, float a, float b) {
    return ChaosInput{.dt = 0.001f, .rate = rate, .a = a, .b = b, .spread = 0.8f, .phase = 0.3f};
}

void BM_Tick(benchmark::State& bench, ChaosKind kind, const ChaosInput& input) {
    ChaosState state(kind, 1);
    Rng rng{0x2545F491u};
    for (auto _ : bench)
        benchmark::DoNotOptimize(state.step(input, rng));
}

// Six lattice steps, a wave push and a fresh probe search every tick: the spread moves under a
// route, and a routed rate this high also pushes a wave on every tick.
void BM_WaveMovingProbes(benchmark::State& bench) {
    ChaosState state(ChaosKind::Wave, 1);
    Rng rng{0x2545F491u};
    ChaosInput input = tick(4000.0f, 0.6f, 0.4f);
    for (auto _ : bench) {
        input.spread = input.spread > 0.9f ? 0.1f : input.spread + 0.001f;
        benchmark::DoNotOptimize(state.step(input, rng));
    }
}

} // namespace

// Eight noise evaluations a tick, whatever the rate.
BENCHMARK_CAPTURE(BM_Tick, drift, ChaosKind::Drift, tick(5.0f, 0.5f, 0.3f));
BENCHMARK_CAPTURE(BM_Tick, flow, ChaosKind::Flow, tick(5.0f, 0.5f, 0.3f));
BENCHMARK_CAPTURE(BM_Tick, spin, ChaosKind::Spin, tick(5.0f, 0.5f, 0.3f));
// a 0: the full swarm of 16 particles.
BENCHMARK_CAPTURE(BM_Tick, cells, ChaosKind::Cells, tick(5.0f, 0.0f, 0.3f));
// 20 Hz: h = 80 ms, the limit of 16 Runge-Kutta sub-steps.
BENCHMARK_CAPTURE(BM_Tick, pendulum, ChaosKind::Pendulum, tick(20.0f, 0.6f, 0.5f));
// 40 Hz: h = 80 ms, the limit of 32 Euler sub-steps.
BENCHMARK_CAPTURE(BM_Tick, lorenz, ChaosKind::Lorenz, tick(40.0f, 0.6f, 0.5f));
// 1 kHz: one random event every tick; 64 kHz: the cap of 64 events a tick.
BENCHMARK_CAPTURE(BM_Tick, wander, ChaosKind::Wander, tick(1000.0f, 0.4f, 0.4f));
BENCHMARK_CAPTURE(BM_Tick, wander_event_cap, ChaosKind::Wander, tick(64000.0f, 0.4f, 0.4f));
// 200 Hz: six lattice steps every tick (the limit).
BENCHMARK_CAPTURE(BM_Tick, rain, ChaosKind::Rain, tick(200.0f, 0.6f, 0.4f));
BENCHMARK_CAPTURE(BM_Tick, wave, ChaosKind::Wave, tick(200.0f, 0.6f, 0.4f));
BENCHMARK(BM_WaveMovingProbes);
