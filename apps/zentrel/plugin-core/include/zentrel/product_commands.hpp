#pragma once

#include "zentrel/shared_state.hpp"

#include <core/command_outcome.hpp>
#include <json/value.hpp>
#include <string_view>

namespace zentrel {

// The plug-in's own page commands on its shared state: "plugin_init" (the stored patch),
// "live_values" (the latest frame and the trace since the last poll), "restart", "set_patch";
// "midi_choose", "engine_state" and "midi_outputs", which only a desktop link sends and which
// find no MIDI choice here; then the preset commands on the user's preset library. A command
// none of these knows is not handled.
core::CommandOutcome handle_product_command(SharedState& shared, std::string_view cmd,
                                            const json::Value& args);

} // namespace zentrel
