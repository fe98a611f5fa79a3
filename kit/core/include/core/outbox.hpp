#pragma once

#include <string>
#include <variant>
#include <vector>

namespace core {

// One effect of a page message on the editor's web view.
struct OutboxItem {
    // Sets the web view's zoom factor, 0.5 to 2.
    struct Zoom {
        double factor = 1.0;
        bool operator==(const Zoom&) const = default;
    };
    // One JSON message text delivered to the page.
    struct Script {
        std::string json;
        bool operator==(const Script&) const = default;
    };
    std::variant<Zoom, Script> value = Zoom{};
    bool operator==(const OutboxItem&) const = default;
};

// The effects of one page message, applied in order: nothing for an ignored message, else the
// reply, preceded by a zoom change or the `loaded` event.
using Outbox = std::vector<OutboxItem>;

} // namespace core
