#pragma once

#include <clap/events.h>
#include <cstdint>
#include <vector>

namespace host_tool {

// A copy of one event record of any type, kept with the alignment every event needs.
class StoredEvent {
public:
    explicit StoredEvent(const clap_event_header& event);

    const clap_event_header& header() const {
        return *reinterpret_cast<const clap_event_header*>(words_.data());
    }
    // The record as its own type; the caller knows the type from the header.
    template <class Event>
    const Event& as() const {
        return *reinterpret_cast<const Event*>(words_.data());
    }

private:
    std::vector<std::uint64_t> words_;
};

// The input events of one block, handed to the plug-in as a clap_input_events list.
class InputEventList {
public:
    InputEventList();
    InputEventList(const InputEventList&) = delete;
    InputEventList& operator=(const InputEventList&) = delete;

    void add(const clap_event_header& event) { events_.emplace_back(event); }
    void clear() { events_.clear(); }
    const clap_input_events* record() const { return &record_; }

private:
    clap_input_events record_;
    std::vector<StoredEvent> events_;
};

// Collects copies of the events a plug-in pushes during one or more blocks.
class OutputEventList {
public:
    OutputEventList();
    OutputEventList(const OutputEventList&) = delete;
    OutputEventList& operator=(const OutputEventList&) = delete;

    const clap_output_events* record() const { return &record_; }
    const std::vector<StoredEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

private:
    clap_output_events record_;
    std::vector<StoredEvent> events_;
};

} // namespace host_tool
