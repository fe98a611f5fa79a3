#include "link_command.hpp"

#include <string>

namespace zentrel {
namespace {

// The site's host name: the prefix without its scheme and its final "/".
std::string_view site_of(std::string_view prefix) {
    if (prefix.starts_with("https://")) prefix.remove_prefix(8);
    if (prefix.ends_with('/')) prefix.remove_suffix(1);
    return prefix;
}

} // namespace

core::CommandOutcome handle_link_command(core::platform::LinkLauncher& launcher,
                                         std::string_view allowed_link_prefix, std::string_view cmd,
                                         const json::Value& args) {
    if (cmd != "open_url") return core::NotHandled{};
    const json::Value* url =
        args.is(json::Value::Kind::Object) ? args.as_object().find("url") : nullptr;
    if (url == nullptr || !url->is(json::Value::Kind::String) ||
        !url->as_string().starts_with(allowed_link_prefix)) {
        return core::CommandError{"The plugin only opens " +
                                  std::string(site_of(allowed_link_prefix)) + "."};
    }
    launcher.open(url->as_string());
    return json::Value();
}

} // namespace zentrel
