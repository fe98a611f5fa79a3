#pragma once

#include <core/page_messages.hpp>
#include <core/platform/link_launcher.hpp>
#include <memory>
#include <vector>
#include <zentrel/shared_state.hpp>

namespace zentrel {

// The editor page's command handlers in the order they are asked, after the dispatcher's own
// "zoom": links to pages of the product's site, then the product's commands, which end with the
// presets. The handlers keep the shared state alive; the launcher must outlive them.
std::vector<core::CommandHandler> page_command_chain(std::shared_ptr<SharedState> shared,
                                                     core::platform::LinkLauncher& launcher);

} // namespace zentrel
