// Prints what the default patch must send in the documented host run (two seconds at 48 kHz
// and 120 beats per minute, playing from beat 0), in the host's line format, computed from the
// engine library directly: one tick per engine call, tick k on frame 48 k, whatever blocks the
// host runs.
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <zentrel/engine.hpp>

int main() {
    constexpr std::uint64_t ticks = 2000;
    constexpr std::uint64_t frames_per_tick = 48;
    constexpr double beats_per_tick = 120.0 / 60.0 / 1000.0;
    const auto engine = std::make_unique<zentrel::Engine>(zentrel::default_patch());
    const auto events = std::make_unique<zentrel::EventList>();
    for (std::uint64_t k = 0; k < ticks; ++k) {
        events->clear();
        engine->step(1, {.beat = static_cast<double>(k) * beats_per_tick, .tempo = 120.0f},
                     *events);
        for (const zentrel::EngineEvent& event : events->events()) {
            std::printf("%" PRIu64 " midi %02x %02x %02x\n", k * frames_per_tick,
                        static_cast<unsigned>(event.status | event.channel),
                        static_cast<unsigned>(event.data1), static_cast<unsigned>(event.data2));
        }
    }
    return 0;
}
