#include "processor_test_support.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <json/error.hpp>
#include <json/parse.hpp>
#include <string>

namespace zentrel::testing {

std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << "{frame " << sent.frame << ", " << std::hex << int(sent.status) << " "
               << int(sent.data1) << " " << int(sent.data2) << std::dec << "}";
}

json::Value patch_value(std::string_view text) {
    auto value = json::parse(text);
    if (!value) {
        ADD_FAILURE() << "test patch is no JSON: " << text;
        std::abort();
    }
    return std::move(value).value();
}

Patch patch_from(std::string_view text) {
    auto patch = Patch::from_json_text(text);
    if (!patch) {
        ADD_FAILURE() << "test patch doesn't read: " << text;
        std::abort();
    }
    return std::move(patch).value();
}

ProcessorRun::ProcessorRun(double sample_rate, std::optional<std::string_view> patch_text,
                           std::size_t midi_room)
    : shared_(std::make_shared<SharedState>()), midi_out_(midi_room) {
    if (patch_text) {
        EXPECT_TRUE(shared_->patch.store_patch(patch_value(*patch_text)));
    }
    processor_ = std::make_unique<Processor>(shared_, sample_rate);
}

std::vector<std::uint32_t> ProcessorRun::block(std::uint32_t frames, const HostTransport& host) {
    midi_out_.clear();
    processor_->process_block(frames, host, midi_out_);
    std::vector<std::uint32_t> offsets;
    for (const PackedMidi& midi : midi_out_.words()) {
        offsets.push_back(midi.offset());
        sent_.push_back({frames_run_ + midi.offset(), midi.status(), midi.data1(), midi.data2()});
    }
    frames_run_ += frames;
    return offsets;
}

void ProcessorRun::blocks(std::uint64_t total, std::uint32_t size) {
    for (std::uint64_t done = 0; done < total; done += size)
        block(static_cast<std::uint32_t>(std::min<std::uint64_t>(size, total - done)));
}

EngineRun::EngineRun(Patch patch)
    : engine_(std::make_unique<Engine>(std::move(patch))), events_(std::make_unique<EventList>()) {}

void EngineRun::step(std::size_t ticks, const HostTransport& transport,
                     std::uint64_t frame_of_first, std::uint64_t frames_per_tick) {
    events_->clear();
    engine_->step(ticks, transport, *events_);
    for (const EngineEvent& event : events_->events()) {
        sent_.push_back({frame_of_first + event.tick * frames_per_tick,
                         static_cast<std::uint8_t>(event.status | event.channel), event.data1,
                         event.data2});
    }
}

std::vector<float> EngineRun::frame() const {
    std::vector<float> values(engine_->taps().begin(), engine_->taps().end());
    values.insert(values.end(), engine_->output_values().begin(), engine_->output_values().end());
    return values;
}

} // namespace zentrel::testing
