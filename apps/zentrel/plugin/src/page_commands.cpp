#include "page_commands.hpp"

#include "link_command.hpp"
#include "product_url.hpp"

#include <utility>
#include <zentrel/product_commands.hpp>

namespace zentrel {

std::vector<core::CommandHandler> page_command_chain(std::shared_ptr<SharedState> shared,
                                                     core::platform::LinkLauncher& launcher) {
    return {
        [&launcher](std::string_view cmd, const json::Value& args) {
            // Links lead only to the product's own site.
            return handle_link_command(launcher, identity::product_url, cmd, args);
        },
        [shared = std::move(shared)](std::string_view cmd, const json::Value& args) {
            return handle_product_command(*shared, cmd, args);
        },
    };
}

} // namespace zentrel
