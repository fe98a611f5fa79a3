#pragma once

#include "cli_editor.hpp"
#include "host_tool/player.hpp"

#include <iosfwd>
#include <json/result.hpp>
#include <optional>
#include <string>
#include <vector>

namespace host_tool {

// What one run of the tool does, read from its command line.
struct CliSettings {
    std::string plugin_path;
    double seconds = 2.0;
    PlaySettings play;
    std::optional<std::string> patch_path;
    std::optional<std::string> state_path;
    EditorSettings editor;
    bool help = false;
};

json::Result<CliSettings, std::string> parse_arguments(const std::vector<std::string>& args);

// The whole tool: arguments without the program name, UTF-8. Returns the exit code: 0 after a
// complete run, 1 when the plug-in or a file fails, 2 for a wrong command line.
int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace host_tool
