#pragma once

#include <core/command_outcome.hpp>
#include <core/fallible.hpp>
#include <core/preset_store.hpp>
#include <json/value.hpp>
#include <string_view>

namespace core {

// The page's preset commands: presets_list, preset_read, preset_write, preset_delete and
// preset_rename; any other command is not handled.
CommandOutcome handle_preset_command(const PresetStore& store, std::string_view cmd,
                                     const json::Value& args);

// Whether the text is a patch the plug-in can load, as the page's patch or from its saved state;
// if not, the parser's or the reader's error text.
Status check_preset_patch(std::string_view text);

} // namespace core
