#pragma once

#include "zentrel/packed_midi.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace zentrel {

// The generated messages of one block, filled by the processor and drained by the process call.
// Its room is fixed when it is made and its storage taken then: it never grows, and a message
// pushed while it is full is refused.
class MidiOut {
public:
    explicit MidiOut(std::size_t room) : room_(room) { words_.reserve(room); }

    void clear() { words_.clear(); }
    std::size_t free() const { return room_ - words_.size(); }
    std::span<const PackedMidi> words() const { return words_; }

    void push(PackedMidi word) {
        if (words_.size() < room_) words_.push_back(word);
    }

private:
    std::size_t room_;
    std::vector<PackedMidi> words_;
};

} // namespace zentrel
