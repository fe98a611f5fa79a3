#pragma once

#include <core/command_outcome.hpp>
#include <core/outbox.hpp>
#include <cstdint>
#include <functional>
#include <json/value.hpp>
#include <span>
#include <string_view>

namespace core {

// One handler of the page's commands: its outcome, or `NotHandled` to let the next one answer.
using CommandHandler = std::function<CommandOutcome(std::string_view cmd, const json::Value& args)>;

// Answers one message the page posted, {"type":"invoke","id":..,"cmd":..,"args":..}. Text that
// is not such an object is ignored: the outbox stays empty. Otherwise the outbox ends with the
// reply, {"id":..,"ok":true,"type":"reply","value":..} or {"error":..,"id":..,"ok":false,...},
// the call's id echoed (null when absent).
//
// "zoom" is answered here: a "scale" from 0.5 to 2 becomes a zoom change, anything else changes
// nothing, and the reply is null either way. Every other command goes to `handlers` in order
// until one handles it; when none does, the error is "Unknown command <cmd>".
//
// `seen_load_count` is the count of host state loads the page knows of: "plugin_init" brings it
// up to `current_load_count`, and a "live_values" that finds it behind does so too and tells the
// page with the event {"type":"loaded"} ahead of the reply.
Outbox handle_page_message(std::string_view text, std::uint32_t& seen_load_count,
                           std::uint32_t current_load_count,
                           std::span<const CommandHandler> handlers);

} // namespace core
