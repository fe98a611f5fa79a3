// The cost of one 1 ms tick of each chaos generator at its heaviest setting. Sixteen sources may
// run one each every tick, so a tick's share of the 1 ms budget is what matters.
#include "zentrel/chaos.hpp"
#include "zentrel/lattice_lanes.hpp"
#include "zentrel/pendulum_lanes.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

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

// Sixteen rain and wave fields at 200 Hz (six lattice steps a tick each), their simulation run
// one field after the other (`side_by_side` false) or in lanes. The two lines of one run give
// the ratio the lanes gain.
void BM_SixteenFields(benchmark::State& bench, bool side_by_side) {
    using Lattice = ChaosState::Lattice;
    std::vector<ChaosState> states;
    Rng rng{0x2545F491u};
    for (std::uint32_t k = 0; k < 16; ++k) {
        states.emplace_back(k % 2 == 0 ? ChaosKind::Rain : ChaosKind::Wave, k + 1);
        for (int t = 0; t < 200; ++t)
            states.back().step(tick(4000.0f, 0.6f, 0.4f), rng);
    }
    const auto lanes = std::make_unique<zentrel::LatticeLanes>();
    const ChaosInput input = tick(200.0f, 0.6f, 0.4f);
    std::array<Lattice*, 16> fields{};
    std::array<Lattice::Due, 16> due{};
    for (std::size_t k = 0; k < 16; ++k)
        fields[k] = &std::get<Lattice>(states[k].value);
    for (auto _ : bench) {
        for (std::size_t k = 0; k < 16; ++k)
            due[k] = fields[k]->advance(input, rng);
        if (side_by_side) {
            lanes->simulate(fields, due);
        } else {
            for (std::size_t k = 0; k < 16; ++k) {
                for (int step = 0; step < due[k].steps; ++step)
                    fields[k]->simulate(due[k].damp);
            }
        }
        for (Lattice* field : fields)
            benchmark::DoNotOptimize(field->read(input));
    }
}

// Sixteen pendulums at 20 Hz (16 sub-steps a tick each), integrated one after the other or in
// lanes.
void BM_SixteenPendulums(benchmark::State& bench, bool side_by_side) {
    using Pendulum = ChaosState::Pendulum;
    std::array<Pendulum, 16> pendulums{};
    std::array<Pendulum*, 16> lanes{};
    std::array<Pendulum::Due, 16> due{};
    std::array<ChaosInput, 16> inputs{};
    for (std::size_t k = 0; k < 16; ++k) {
        lanes[k] = &pendulums[k];
        inputs[k] = tick(20.0f + 0.37f * static_cast<float>(k), 0.6f, 0.4f);
    }
    for (auto _ : bench) {
        for (std::size_t k = 0; k < 16; ++k)
            due[k] = pendulums[k].advance(inputs[k]);
        if (side_by_side) {
            zentrel::integrate_pendulums(lanes, due);
        } else {
            for (std::size_t k = 0; k < 16; ++k)
                pendulums[k].integrate(due[k]);
        }
        for (std::size_t k = 0; k < 16; ++k)
            benchmark::DoNotOptimize(pendulums[k].finish(inputs[k], due[k]));
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_SixteenFields, one_after_another, false);
BENCHMARK_CAPTURE(BM_SixteenFields, side_by_side, true);
BENCHMARK_CAPTURE(BM_SixteenPendulums, one_after_another, false);
BENCHMARK_CAPTURE(BM_SixteenPendulums, side_by_side, true);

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
