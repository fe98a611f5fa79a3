#include "midi_reference.hpp"

#include <clap/events.h>
#include <host_tool/event_text.hpp>
#include <memory>

namespace plugin_tests {

std::string midi_line(std::uint64_t frame, std::uint8_t status, std::uint8_t data1,
                      std::uint8_t data2) {
    clap_event_midi event{};
    event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0};
    event.data[0] = status;
    event.data[1] = data1;
    event.data[2] = data2;
    return host_tool::event_line(frame, event.header);
}

std::vector<Timed> default_patch_stream(std::size_t ticks, const zentrel::HostTransport& start,
                                        double beats_per_tick) {
    const auto engine = std::make_unique<zentrel::Engine>(zentrel::default_patch());
    const auto events = std::make_unique<zentrel::EventList>();
    std::vector<Timed> stream;
    for (std::size_t k = 0; k < ticks; ++k) {
        zentrel::HostTransport transport = start;
        if (transport.beat) *transport.beat += static_cast<double>(k) * beats_per_tick;
        events->clear();
        engine->step(1, transport, *events);
        for (const zentrel::EngineEvent& event : events->events()) {
            stream.push_back({48 * k, midi_line(48 * k, event.status | event.channel, event.data1,
                                                event.data2)});
        }
    }
    return stream;
}

std::vector<std::string> still_controllers(std::uint64_t frame) {
    std::vector<std::string> lines;
    for (const char* message :
         {" midi b0 14 4f", " midi b0 05 4f", " midi b0 25 7f", " midi e0 7f 4f", " midi d0 4f 00"})
        lines.push_back(std::to_string(frame) + message);
    return lines;
}

} // namespace plugin_tests
