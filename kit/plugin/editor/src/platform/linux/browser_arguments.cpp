#include "browser_arguments.hpp"

namespace editor::chromium {

std::vector<std::string> browser_arguments(const BrowserOptions& options) {
    std::vector<std::string> arguments{
        "--remote-debugging-pipe",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--password-store=basic",
        "--user-data-dir=" + options.profile.string(),
        "--window-size=" + std::to_string(options.width) + "," + std::to_string(options.height),
    };
    if (options.as_root) arguments.emplace_back("--no-sandbox");
    if (options.window) {
        arguments.emplace_back("--app=about:blank");
    } else {
        arguments.emplace_back("--headless");
        arguments.emplace_back("about:blank");
    }
    return arguments;
}

} // namespace editor::chromium
