#include "host_tool/event_lists.hpp"

#include <cstring>

namespace host_tool {

StoredEvent::StoredEvent(const clap_event_header& event)
    : words_((event.size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t)) {
    std::memcpy(words_.data(), &event, event.size);
}

InputEventList::InputEventList() {
    record_.ctx = this;
    record_.size = [](const clap_input_events* list) {
        return static_cast<std::uint32_t>(static_cast<InputEventList*>(list->ctx)->events_.size());
    };
    record_.get = [](const clap_input_events* list,
                     std::uint32_t index) -> const clap_event_header* {
        const auto& events = static_cast<InputEventList*>(list->ctx)->events_;
        return index < events.size() ? &events[index].header() : nullptr;
    };
}

OutputEventList::OutputEventList() {
    record_.ctx = this;
    record_.try_push = [](const clap_output_events* list, const clap_event_header* event) {
        if (event == nullptr || event->size < sizeof(clap_event_header)) return false;
        static_cast<OutputEventList*>(list->ctx)->events_.emplace_back(*event);
        return true;
    };
}

} // namespace host_tool
