// The cost of running the processor over host blocks at 48 kHz: blocks of 64, 512 and 4096
// frames for the default patch and for sixteen lattice fields at 200 Hz (the heaviest patch of
// the engine's benchmark). The counter cpu_per_audio_second is the CPU time spent per second of
// audio, printed as a time: 10ms means a hundredth of the time the audio lasts.
#include "bench_patches.hpp"

#include <benchmark/benchmark.h>
#include <json/parse.hpp>
#include <memory>
#include <optional>
#include <zentrel/processor.hpp>

namespace {

constexpr double sample_rate = 48000.0;

// Without patch text the processor runs the default patch.
void BM_ProcessBlock(benchmark::State& bench, const std::optional<std::string>& patch_text) {
    const auto frames = static_cast<std::uint32_t>(bench.range(0));
    const auto shared = std::make_shared<zentrel::SharedState>();
    if (patch_text && !shared->patch.store_patch(json::parse(*patch_text).value())) {
        bench.SkipWithError("the patch doesn't read");
        return;
    }
    const auto processor = std::make_unique<zentrel::Processor>(shared, sample_rate);
    zentrel::MidiOut midi_out(8192);
    for (auto _ : bench) {
        midi_out.clear();
        processor->process_block(frames, {}, midi_out);
        benchmark::DoNotOptimize(midi_out.words().data());
    }
    const double audio_seconds =
        static_cast<double>(bench.iterations()) * static_cast<double>(frames) / sample_rate;
    bench.counters["cpu_per_audio_second"] = benchmark::Counter(
        audio_seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK_CAPTURE(BM_ProcessBlock, default_patch, std::nullopt)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK_CAPTURE(BM_ProcessBlock, rain_200hz,
                  zentrel::bench::sixteen_text(R"({"kind":"field","motion":"rain"})", 200.0f,
                                               false))
    ->Arg(64)
    ->Arg(512)
    ->Arg(4096);
