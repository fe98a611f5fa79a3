#pragma once

#include <core/command_outcome.hpp>
#include <core/platform/link_launcher.hpp>
#include <json/value.hpp>
#include <string_view>

namespace zentrel {

// "open_url": opens the address in args "url" with the launcher when it begins with exactly
// `allowed_link_prefix` (the root of one https site, ending in "/"), and answers null; refuses
// anything else with "The plugin only opens <site>.". Every other command is not handled.
core::CommandOutcome handle_link_command(core::platform::LinkLauncher& launcher,
                                         std::string_view allowed_link_prefix, std::string_view cmd,
                                         const json::Value& args);

} // namespace zentrel
