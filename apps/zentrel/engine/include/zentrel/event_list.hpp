#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zentrel {

// One generated MIDI message.
struct EngineEvent {
    std::uint64_t tick;   // index of the tick within the engine call that made it, from 0
    std::uint8_t status;  // 0x80, 0x90, 0xB0, 0xD0 or 0xE0, without the channel
    std::uint8_t channel; // 0-15
    std::uint8_t data1;
    std::uint8_t data2; // 0 where the message has one data byte
    bool operator==(const EngineEvent&) const = default;
};

// The caller's list of events for one engine call. Its storage is fixed and its room is set by
// the caller before each call; the engine checks the free room before every push and leaves for
// a later tick whatever does not fit, so the list never grows.
class EventList {
public:
    // The most events one engine call can hand back.
    static constexpr std::size_t max_room = 512;

    explicit EventList(std::size_t room = max_room) { clear(room); }

    // Empties the list and lets it hold at most `room` events (never more than `max_room`).
    void clear(std::size_t room = max_room) {
        size_ = 0;
        room_ = std::min(room, max_room);
    }

    std::size_t free() const { return room_ - size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::span<const EngineEvent> events() const { return {items_.data(), size_}; }

    // Appends `event`; the engine only pushes after checking `free`, and a push without room
    // is ignored rather than written past the storage.
    void push(const EngineEvent& event) {
        if (size_ < room_) items_[size_++] = event;
    }

private:
    std::array<EngineEvent, max_room> items_;
    std::size_t size_ = 0;
    std::size_t room_ = max_room;
};

} // namespace zentrel
